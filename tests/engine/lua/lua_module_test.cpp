// Module loading: the host loader hook and its place among the searchers, and the native modules.
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using engine::lua::LuaError;
using engine::lua::ModuleSource;
using luatest::LuaTest;

// Adds the native modules to the fixture's environment, so they are there before a test adds host
// loaders of its own.
class LuaModules : public LuaTest {
 protected:
  LuaModules() { engine::lua::RegisterNativeModules(env_); }
};

TEST_F(LuaModules, RequireConsultsPreloadThenHostLoadersInOrder) {
  // Both loaders capture these locals by reference and stay in env_, so each require that may
  // reach them has to run within this test body.
  std::vector<std::string> asked;
  // The lpeg entry is a decoy: if host loaders were asked before package.preload, require 'lpeg'
  // would return the string 'shadow' and not a table.
  std::map<std::string, std::string> first{{"Game.Net.Socket", "return 'first'"}, {"lpeg", "return 'shadow'"}};
  env_.AddModuleLoader([&](const std::string& module) -> std::optional<ModuleSource> {
    asked.push_back("first:" + module);
    auto it = first.find(module);
    // An empty optional means "not mine" and passes the request on to the next loader.
    if (it == first.end()) return std::nullopt;
    return ModuleSource{it->second, "@Assets/Scripts/" + module + ".txt"};
  });
  env_.AddModuleLoader([&](const std::string& module) -> std::optional<ModuleSource> {
    asked.push_back("second:" + module);
    // The module's chunk receives its own name and the chunk name as arguments, which is how it
    // can report both.
    if (module == "Main") return ModuleSource{"local name, where = ...; return name .. ' from ' .. where", "@Main.txt"};
    return std::nullopt;
  });
  EXPECT_EQ(Eval<std::string>("return require 'Game.Net.Socket'"), "first");
  EXPECT_EQ(Eval<std::string>("return require 'Main'"), "Main from @Main.txt");
  EXPECT_EQ(Eval<std::string>("return type(require 'lpeg')"), "table");  // preload wins
  // Socket stops at the first loader, Main is declined there and goes on to the second, and lpeg
  // is absent because preload answered it.
  EXPECT_EQ(asked, (std::vector<std::string>{"first:Game.Net.Socket", "first:Main", "second:Main"}));
  const std::string missing = ErrorOf("require 'Nowhere'");
  EXPECT_NE(missing.find("module 'Nowhere' not found"), std::string::npos) << missing;
  EXPECT_NE(missing.find("no module 'Nowhere' from the host module loader"), std::string::npos);
}

TEST_F(LuaModules, LoaderFailuresReachTheRequiringScript) {
  // Knows three modules that fail in different ways; for other names it throws, where returning
  // std::nullopt would only mean "not found".
  env_.AddModuleLoader([](const std::string& module) -> std::optional<ModuleSource> {
    if (module == "Broken") return ModuleSource{"return {", "@Assets/Scripts/Broken.txt"};
    if (module == "Raises") return ModuleSource{"error('at load')", "@Assets/Scripts/Raises.txt"};
    // An escape byte followed by "Lua" is the signature of a precompiled chunk; the loader accepts
    // source text only.
    if (module == "Binary") return ModuleSource{std::string("\x1bLua\x53", 5), "@Binary"};
    throw std::runtime_error("Sync LoadAsset failed for " + module);
  });
  // A syntax error is wrapped with the module's name and the searcher that found it. An error
  // raised while the module runs, as in Raises below, reaches the script unwrapped.
  EXPECT_NE(ErrorOf("require 'Broken'").find("error loading module 'Broken' from the host module loader:\n\t"
                                             "Assets/Scripts/Broken.txt:1:"),
            std::string::npos);
  EXPECT_EQ(ErrorOf("require 'Raises'"), "Assets/Scripts/Raises.txt:1: at load");
  EXPECT_NE(ErrorOf("require 'Binary'").find("attempt to load a binary chunk"), std::string::npos);
  EXPECT_EQ(Eval<std::string>("local ok, e = pcall(require, 'Gone'); return e"), "Sync LoadAsset failed for Gone");
}

TEST_F(LuaModules, NoSystemPathIsSearched) {
  // The joined string is empty only if both paths are; the fixture leaves the environment's
  // options at their defaults.
  EXPECT_EQ(Eval<std::string>("return package.path .. package.cpath"), "");
}

TEST_F(LuaModules, NativeModulesLoad) {
  // match returns the position after the match: 'hello' fills positions 1 to 5, so the result is
  // 6.
  EXPECT_EQ(Eval<int>("local lpeg = require 'lpeg'; return lpeg.match(lpeg.R('az')^1, 'hello1')"), 6);
  EXPECT_EQ(Eval<std::string>("return (require 'mime').b64('hi')"), "aGk=");
  EXPECT_EQ(Eval<std::string>("return type((require 'mime.core').b64)"), "function");
  EXPECT_EQ(Eval<std::string>("local socket = require 'socket'; return type(socket.gettime())"), "number");
  EXPECT_EQ(Eval<std::string>("return (require 'socket.url').escape('a b')"), "a%20b");
  EXPECT_EQ(Eval<std::string>("return type((require 'ltn12').sink.table)"), "function");
  // This module loads even though its functions are unavailable, so a script can test the flag
  // first.
  EXPECT_FALSE(Eval<bool>("return (require 'sproto.core').available"));
  // Reading the field is enough to raise the error; newproto is not even called.
  EXPECT_NE(ErrorOf("return (require 'sproto.core').newproto").find("sproto.core.newproto is not available in this build"),
            std::string::npos);
}

TEST_F(LuaModules, RapidJsonRoundTrips) {
  // Keys come out sorted, with the integer key 7 written as "7". An empty table is encoded as an
  // object unless it carries the json.array metatable, which makes it [].
  EXPECT_EQ(Eval<std::string>(R"(
    local json = require 'rapidjson'
    return json.encode({name = 'a\0b', list = {1, 2.5, true, json.null}, empty = {},
                        arr = setmetatable({}, json.array), nested = {k = {}}, [7] = 'seven'})
  )"),
            R"({"7":"seven","arr":[],"empty":{},"list":[1,2.5,true,null],"name":"a\u0000b","nested":{"k":{}}})");
  // The JSON escape decodes to the two UTF-8 bytes c3 a9, which the encoder writes back unescaped.
  // The empty array must stay [] after decoding, and f lies beyond the exact range of a double, so
  // it has to remain an integer.
  EXPECT_TRUE(Eval<bool>(R"(
    local json = require 'rapidjson'
    local text = '{"a":[1,{"b":null}],"c":"\\u00e9","d":[],"e":1e300,"f":-9007199254740993}'
    local v = json.decode(text)
    assert(v.a[1] == 1 and math.type(v.a[1]) == 'integer' and v.a[2].b == json.null)
    assert(v.c == '\xc3\xa9' and v.e == 1e300 and v.f == -9007199254740993)
    return json.encode(v) == '{"a":[1,{"b":null}],"c":"\xc3\xa9","d":[],"e":1e300,"f":-9007199254740993}'
  )"));
}

TEST_F(LuaModules, RapidJsonNamesWhatIsWrong) {
  struct Case {
    const char* code;
    const char* message;
  };
  // Offsets count from zero: '[1, 2' has five characters, so 5 is the end of the text, and the
  // stray x sits at 8. The 600 brackets pass the decoder's limit of 512; the table that contains
  // itself runs into the encoder's limit of 128, which is what ends the recursion.
  const Case cases[] = {
      {"json.decode('[1, 2')", "rapidjson.decode: Missing a comma or ']' after an array element at offset 5"},
      {"json.decode('{\"a\":1} x')", "rapidjson.decode: The document root must not be followed by other values at offset 8"},
      {"json.decode('')", "rapidjson.decode: The document is empty at offset 0"},
      {"json.decode(string.rep('[', 600) .. string.rep(']', 600))", "rapidjson.decode: nesting deeper than 512 levels"},
      {"json.encode(0/0)", "rapidjson.encode: cannot encode NaN or infinity"},
      {"json.encode({print})", "rapidjson.encode: cannot encode a function value"},
      {"json.encode({[true] = 1})", "rapidjson.encode: cannot encode a table key of type boolean"},
      {"local t = {}; t.self = t; json.encode(t)", "rapidjson.encode: nesting deeper than 128 (a cycle?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each snippet runs in a chunk of its own with json as a local; if it raises nothing, the
    // message is "" and the search fails.
    const std::string message = ErrorOf(std::string("local json = require 'rapidjson'; ") + c.code);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
