// Scripts: each must compile as Lua, as the script host loads it.
#include <memory>

#include "app/contentc/source_checks.h"
#include "engine/lua/lua_api.h"

namespace contentc {

bool IsScriptKey(const std::string& key) {
  return key.starts_with("Assets/Scripts/") && (key.ends_with(".txt") || key.ends_with(".lua"));
}

void CheckScript(const std::filesystem::path& file, Problems& problems) {
  const std::string source = ReadSourceFile(file);
  std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), &lua_close);
  if (!L) {
    problems.Error(file.string(), "cannot be compiled: no memory for a Lua state");
    return;
  }
  // The chunk is named "=s" so that the message reads "s:<line>: <reason>" whatever the path.
  if (luaL_loadbufferx(L.get(), source.data(), source.size(), "=s", "t") == LUA_OK) return;
  std::string message = lua_tostring(L.get(), -1) ? lua_tostring(L.get(), -1) : "unknown error";
  std::string where = file.string();
  if (message.starts_with("s:")) {
    const std::size_t colon = message.find(':', 2);
    if (colon != std::string::npos && colon > 2) {
      where += ":" + message.substr(2, colon - 2);
      message = message.substr(colon + 1);
      if (message.starts_with(" ")) message.erase(0, 1);
    }
  }
  problems.Error(where, "does not compile as Lua: " + message);
}

}  // namespace contentc
