// "sproto.core": a registered placeholder — the schema protocol codec is not part of this build.
#include "engine/lua/sproto_module.h"

namespace engine::lua {

namespace {

int Unavailable(lua_State* L) {
  return luaL_error(L, "sproto.core.%s is not available in this build",
                    lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?");
}

}  // namespace

int OpenSprotoCore(lua_State* L) {
  lua_createtable(L, 0, 2);
  lua_pushliteral(L, "sproto.core placeholder 0");
  lua_setfield(L, -2, "_VERSION");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "available");
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, &Unavailable);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace engine::lua
