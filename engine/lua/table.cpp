// Script tables from the host: protected field access, method calls and identity.
#include "engine/lua/table.h"

namespace engine::lua {

namespace detail {

// Carries out the table operations of table.h. The three helpers run as C functions inside a
// protected call, so an error from a metamethod is raised there, and they expect the table at
// index 1. TableAt and FromStack turn a stack slot into a reference, while Length reads the size
// raw.
int IndexHelper(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int NewIndexHelper(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

int MethodHelper(lua_State* L) {
  // 1: table, 2: name, 3..: arguments
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pushfstring(L, "no such function %s", lua_tostring(L, 2));
    return lua_error(L);
  }
  lua_insert(L, 1);  // function, table, name, arguments
  lua_remove(L, 3);  // function, table, arguments
  // With two arguments the stack is function, table, a, b: four slots, so three arguments are
  // passed.
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void ThrowBadField(std::string_view key, const ConversionError& error) {
  throw LuaError("field '" + std::string(key) + "' (" + error.what() + ")");
}

LuaTableRef TableAt(lua_State* L, int idx) {
  const int type = lua_type(L, idx);
  if (type <= LUA_TNIL) return {};
  if (type != LUA_TTABLE) ThrowMismatch(L, idx, "table");
  return LuaTableRef::FromStack(L, idx);
}

}  // namespace detail

LuaTableRef LuaTableRef::FromStack(lua_State* L, int idx) {
  LuaTableRef table;
  table.ref_ = LuaRef::FromStack(L, idx);
  // For nil the identity stays null, so all empty references compare equal.
  if (table.ref_) table.identity_ = lua_topointer(L, idx);
  return table;
}

size_t LuaTableRef::Length() const {
  if (!ref_.IsOpen()) detail::ThrowDisposed(ref_.core());
  lua_State* L = ref_.core()->L;
  ref_.Push(L);
  const size_t length = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return length;
}

}  // namespace engine::lua
