// Telling a record's own tables from tables of other named types.
#include "engine/lua/record.h"

namespace engine::lua::detail {

bool IsOtherNamedType(lua_State* L, int idx, const void* recordKey) {
  if (!lua_getmetatable(L, idx)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, recordKey);
  bool other = false;
  if (!lua_rawequal(L, -1, -2)) {
    lua_pushliteral(L, "__name");
    other = lua_rawget(L, -3) == LUA_TSTRING;
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  return other;
}

}  // namespace engine::lua::detail
