// print as one engine log line.
#include "engine/lua/print_to_log.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/lua/env.h"
#include "engine/lua/lua_api.h"

namespace engine::lua {

namespace {
// Only C objects live while Lua may raise (a failing __tostring), so its error jump skips no
// destructor; the text is handed to the log once it is complete.
int LogPrint(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&buffer, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&buffer);
  }
  luaL_pushresult(&buffer);
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  LogInfo("{0}", std::string_view(text, size));
  return 0;
}
}  // namespace

void RoutePrintToLog(LuaEnv& env) {
  lua_State* L = env.state();
  lua_pushcfunction(L, &LogPrint);
  lua_setglobal(L, "print");
}

}  // namespace engine::lua
