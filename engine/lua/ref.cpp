// Registry slots behind LuaRef.
#include "engine/lua/ref.h"

#include "engine/lua/detail/call_scope.h"

namespace engine::lua {

// Stores a Lua value in a registry slot, pushes it back on request and frees the slot with its
// last owner.
LuaRef LuaRef::FromStack(lua_State* L, int idx) {
  LuaRef ref;
  if (lua_type(L, idx) <= LUA_TNIL) return ref;
  lua_pushvalue(L, idx);
  const int slot = luaL_ref(L, LUA_REGISTRYINDEX);
  ref.slot_ = std::make_shared<Slot>(detail::CoreOf(L).shared_from_this(), slot);
  return ref;
}

void LuaRef::Push(lua_State* L) const {
  if (!slot_) {
    lua_pushnil(L);
    return;
  }
  if (slot_->core->L == nullptr) detail::ThrowDisposed(slot_->core.get());
  if (&detail::CoreOf(L) != slot_->core.get()) throw LuaError("a Lua value of another environment");
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

LuaRef::Slot::~Slot() {
  // A closed environment has a null L and no registry left to release from; the shared core keeps
  // this test valid.
  if (core->L != nullptr) luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
}

}  // namespace engine::lua
