// Script tables and functions held by the host: owners by identity, interfaces, typed callbacks.
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using engine::lua::LuaCallback;
using engine::lua::LuaError;
using engine::lua::LuaTableRef;
using engine::lua::LuaValue;
using engine::lua::LuaValues;
using luatest::LuaTest;

// Exercises Lua tables and functions that C++ code holds on to: as map keys, as owners in a host
// registry, as an implementation of a host interface and as typed callbacks. Most tests define
// globals with DoString, fetch them as LuaTableRef, LuaCallback or LuaFunction, use them from C++,
// then check the effect from either side. Conversion failures surface as LuaError, and the tests
// pin down the exact message text.
class LuaTables : public LuaTest {};

TEST_F(LuaTables, ATableIsAnOwnerKeyByIdentity) {
  env_.DoString("a = {}; b = {}; alias = a");
  const auto a = env_.GetGlobal<LuaTableRef>("a");
  const auto b = env_.GetGlobal<LuaTableRef>("b");
  const auto alias = env_.GetGlobal<LuaTableRef>("alias");
  EXPECT_EQ(a, alias);
  EXPECT_NE(a, b);
  // The ordered map needs a consistent less-than on LuaTableRef and the unordered one needs
  // matching hash and equality. If alias were a separate key the size would be 3; instead its +=
  // 10 lands on a's entry and gives 1 + 10 = 11.
  std::map<LuaTableRef, int> ordered{{a, 1}, {b, 2}};
  std::unordered_map<LuaTableRef, int> hashed{{a, 1}, {b, 2}};
  ordered[alias] += 10;
  hashed[alias] += 10;
  EXPECT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[a], 11);
  EXPECT_EQ(hashed[a], 11);
  env_.DoString("a = nil; alias = nil; collectgarbage()");  // the host key keeps the table alive
  // Both tables are empty, so the length is 0 whichever of them sorts first.
  EXPECT_EQ(ordered.begin()->first.Length() + 0, 0u);
  EXPECT_FALSE(env_.GetGlobal<LuaTableRef>("missing"));
}

// What a resource manager does with owners: file keys under script tables, release per owner.
struct Filing {
  // The map is static and so is shared by everything in the process. The test that uses it clears
  // it before and after, or table references would stay in it past the end of the test.
  static inline std::map<LuaTableRef, std::vector<std::string>> byOwner;
  static void File(const LuaTableRef& owner, const std::string& key) { byOwner[owner].push_back(key); }
  // Returns how many keys the owner had and forgets the owner. An unknown owner gives 0 and leaves
  // the map alone, so a second release is harmless: ui gives 2, then 0.
  static int Release(const LuaTableRef& owner) {
    auto it = byOwner.find(owner);
    const int count = it == byOwner.end() ? 0 : static_cast<int>(it->second.size());
    if (it != byOwner.end()) byOwner.erase(it);
    return count;
  }
  static int Apply(const std::function<int(int)>& f, int x) { return f ? f(x) : -1; }
};

TEST_F(LuaTables, HostOperationsTakeOwnerTablesAndCallbacks) {
  registry_.Class<Filing>("Tests.Filing")
      .Static("File", &Filing::File)
      .Static("Release", &Filing::Release)
      .Static("Apply", &Filing::Apply);
  env_.Bind(registry_);
  Filing::byOwner.clear();
  env_.DoString(R"(
    local F = Tests.Filing
    ui, panel = {}, {}
    F.File(ui, 'a'); F.File(panel, 'b'); F.File(ui, 'c')
  )");
  // Three keys were filed under two distinct tables: ui holds a and c, panel holds b. Both tables
  // are empty, so only identity can tell them apart.
  EXPECT_EQ(Filing::byOwner.size(), 2u);
  EXPECT_EQ(Eval<int>("return Tests.Filing.Release(ui)"), 2);
  EXPECT_EQ(Eval<int>("return Tests.Filing.Release(ui)"), 0);
  EXPECT_EQ(Eval<int>("return Tests.Filing.Apply(function(x) return x * 10 end, 4)"), 40);
  EXPECT_EQ(Eval<int>("return Tests.Filing.Apply(nil, 4)"), -1);  // nil gives an empty std::function
  // The argument is checked before File runs, and the error carries the position and the full
  // registered name.
  EXPECT_NE(ErrorOf("Tests.Filing.File(5, 'x')").find("bad argument #1 to 'Tests.Filing.File' (table expected, got number)"),
            std::string::npos);
  Filing::byOwner.clear();
}

TEST_F(LuaTables, FieldsReadAndWriteThroughMetatables) {
  LuaTableRef table = Eval<LuaTableRef>(R"(
    local Base = {kind = 'base'}
    return setmetatable({}, {__index = Base})
  )");
  // The table has no kind of its own; the value is found through __index on Base, so Get must
  // honour metatables and not read raw.
  EXPECT_EQ(table.Get<std::string>("kind"), "base");
  table.Set("count", 3);
  // Keys may be integers as well as strings, and the vector must come back equal after its trip
  // through Lua.
  table.Set(1, engine::Vector2{1, 2});
  EXPECT_EQ(table.Get<int>("count"), 3);
  EXPECT_EQ(table.Get<engine::Vector2>(1), (engine::Vector2{1, 2}));
  // Asking for an optional turns an absent field into nullopt rather than a conversion error.
  EXPECT_EQ(table.Get<std::optional<int>>("absent"), std::nullopt);
  try {
    table.Get<int>("kind");
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "field 'kind' (number expected, got string)");
  }
  LuaTableRef fresh = env_.NewTable();
  env_.SetGlobal("fresh", fresh);
  EXPECT_TRUE(Eval<bool>("return type(fresh) == 'table'"));
}

// The script-component contract seen from the host.
class Mono : public engine::lua::LuaInterface {
 public:
  using LuaInterface::LuaInterface;
  // Each wrapper looks up its Lua function by name, so the string must match the script's spelling
  // exactly. The table itself is passed as self, which is why the script side declares these
  // functions with a colon.
  void Awake() const { Invoke("Awake"); }
  void OnDistroy() const { Invoke("OnDistroy"); }
  std::string CreateInst(const std::string& className) const { return Invoke<std::string>("CreateInst", className); }
  void LinkValue(const std::string& key, float value) const { Invoke("LinkValue", key, value); }
};

TEST_F(LuaTables, AScriptTableImplementsAHostInterface) {
  env_.DoString(R"(
    Enemy = {}
    Enemy.__index = Enemy
    function Enemy:CreateInst(name) self.made = name; return name .. '#1' end
    function Enemy:LinkValue(k, v) self[k] = v end
    function Enemy:Awake() self.awake = true end
    enemy = setmetatable({}, Enemy)
  )");
  // The instance table is empty and finds its methods in Enemy through __index. Because self is
  // the instance, made, speed and awake are written to enemy and not to the shared Enemy table.
  const Mono mono = env_.GetGlobal<Mono>("enemy");
  EXPECT_EQ(mono.CreateInst("Enemy"), "Enemy#1");
  mono.LinkValue("speed", 2.5f);
  mono.Awake();
  EXPECT_TRUE(Eval<bool>("return enemy.awake and enemy.speed == 2.5 and enemy.made == 'Enemy'"));
  try {
    // Enemy has no such function, and the missing name is only noticed when the call is made, not
    // when the Mono is created.
    mono.OnDistroy();
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "no such function OnDistroy");
  }
}

TEST_F(LuaTables, ScriptFunctionsBecomeTypedHostCallbacks) {
  env_.DoString(R"(
    log = {}
    function Init() log[#log + 1] = 'init' end
    function Update(dt) log[#log + 1] = string.format('%.2f', dt) end
    function Pause(p) log[#log + 1] = tostring(p) end
    function Name(id) return 'n' .. id end
    function Dispatch(...)
      local parts = {}
      for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
      log[#log + 1] = table.concat(parts, '|')
      return select('#', ...), ...
    end
  )");
  LuaCallback<void()> init = env_.GetFunction<void()>("Init");
  LuaCallback<void(float)> update = env_.GetFunction<void(float)>("Update");
  std::function<void(bool)> pause = env_.GetFunction<void(bool)>("Pause").ToFunction();
  LuaCallback<std::string(int)> name = env_.GetFunction<std::string(int)>("Name");
  init();
  update(0.25f);
  pause(true);
  EXPECT_EQ(name(7), "n7");
  // Dispatch returns the argument count followed by the arguments, so four arguments give five
  // results. A default LuaValue travels as nil and still counts, even as the last argument.
  const LuaValues results =
      env_.GetGlobal<engine::lua::LuaFunction>("Dispatch").Invoke({"FS_ON_ANDROID_MSG", 3, true, LuaValue()});
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[0].As<int>(), 4);
  EXPECT_EQ(results[1].As<std::string>(), "FS_ON_ANDROID_MSG");
  EXPECT_EQ(Eval<std::string>("return table.concat(log, ',')"), "init,0.25,true,FS_ON_ANDROID_MSG|3|true|nil");
  EXPECT_FALSE(env_.GetFunction<void()>("Quit"));  // an absent global gives none
  EXPECT_FALSE(env_.GetFunction<void()>("Quit").ToFunction());
  env_.DoString("NotAFunction = 3");
  // Only an absent global gives an empty callback; a global of another type is an error at lookup.
  EXPECT_THROW(env_.GetFunction<void()>("NotAFunction"), LuaError);
  try {
    // The signature is not checked against the Lua function when it is fetched. The call runs,
    // returns the string n1, and fails while that result is converted to int.
    env_.GetFunction<int(int)>("Name")(1);
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "bad result from Lua function (number expected, got string)");
  }
}

TEST_F(LuaTables, CallbacksCarryHostValues) {
  luatest::Counter* counter = NewCounter();
  counter->value = 4;
  auto describe = Eval<engine::lua::LuaFunction>(R"(
    return function(obj, v, t, s, missing)
      return string.format('%d %g %s %d %s', obj.Value, v.y, t.key, #s, tostring(missing))
    end
  )");
  LuaTableRef table = env_.NewTable();
  table.Set("key", "k");
  // The string is built with an explicit length of 3 because a plain C string would stop at the
  // embedded zero byte; #s then proves that all three bytes arrived. The nullptr arrives as nil.
  EXPECT_EQ(describe.Call<std::string>(counter, engine::Vector3{0, 9, 0}, table, std::string("a\0b", 3), nullptr),
            "4 9 k 3 nil");
}

}  // namespace
