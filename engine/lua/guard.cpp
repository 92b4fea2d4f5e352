// Raising host-side failures into Lua once the C++ frames that produced them have ended.
#include "engine/lua/detail/guard.h"

#include "engine/lua/detail/env_core.h"

namespace engine::lua::detail {

void NoteError(lua_State* L, const char* message) noexcept {
  EnvCore& core = CoreOf(L);
  try {
    core.error = message;
  } catch (...) {
    core.error.clear();
  }
  core.errorIsHost = true;
}

void NoteLuaError(lua_State* L, const LuaError& error) noexcept {
  EnvCore& core = CoreOf(L);
  try {
    core.error = error.message();
    core.nestedMessage = error.message();
    core.nestedTraceback = error.traceback();
  } catch (...) {
    core.nestedTraceback.clear();
  }
  core.errorIsHost = false;
}

int RaiseNoted(lua_State* L) {
  EnvCore& core = CoreOf(L);
  if (core.errorIsHost) {
    luaL_where(L, 1);  // the calling script's position, as Lua's own library errors have it
    lua_pushlstring(L, core.error.data(), core.error.size());
    lua_concat(L, 2);
  } else {
    lua_pushlstring(L, core.error.data(), core.error.size());
  }
  return lua_error(L);
}

}  // namespace engine::lua::detail
