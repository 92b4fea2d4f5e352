// The message handler of host -> Lua calls and the LuaError it produces.
#include "engine/lua/detail/call_scope.h"

#include <string_view>

namespace engine::lua::detail {

int MessageHandler(lua_State* L) {
  if (lua_type(L, 1) != LUA_TSTRING) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      lua_replace(L, 1);
    } else {
      // Drops whatever a __tostring returned that was not a string, leaving the error value alone
      // at index 1.
      lua_settop(L, 1);
      lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
      lua_replace(L, 1);
    }
  }
  lua_settop(L, 1);
  // Level 1 skips this handler, so the trace starts at the function that raised the error.
  luaL_traceback(L, L, nullptr, 1);
  EnvCore& core = CoreOf(L);
  if (!core.nestedTraceback.empty()) {
    size_t size = 0;
    const char* message = lua_tolstring(L, 1, &size);
    // The inner trace is added only while the message is unchanged; a script that caught the
    // nested error and raised another gets no unrelated trace.
    if (std::string_view(message, size) == core.nestedMessage) {
      lua_pushliteral(L, "\n");
      lua_pushlstring(L, core.nestedTraceback.data(), core.nestedTraceback.size());
      lua_concat(L, 3);
    }
    // Cleared on a mismatch too, or a later error could pick up this trace.
    core.nestedMessage.clear();
    core.nestedTraceback.clear();
  }
  lua_createtable(L, 2, 0);
  lua_pushvalue(L, 1);
  lua_rawseti(L, -2, 1);
  lua_pushvalue(L, 2);
  lua_rawseti(L, -2, 2);
  return 1;
}

LuaError ErrorFromTop(lua_State* L) {
  auto text = [L](int idx) {
    size_t size = 0;
    const char* s = lua_tolstring(L, idx, &size);
    return std::string(s, size);
  };
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -2, 2);
    LuaError error(text(-2), text(-1));
    lua_pop(L, 2);
    return error;
  }
  // Lua does not run the handler for memory errors, so those arrive as a bare string.
  if (lua_type(L, -1) == LUA_TSTRING) return LuaError(text(-1));
  return LuaError(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
}

void ThrowDisposed(const EnvCore* core) {
  if (core == nullptr) throw LuaError("empty Lua reference");
  throw LuaError("the Lua environment is disposed");
}

}  // namespace engine::lua::detail
