// LuaRef: a host-side reference that keeps one Lua value alive (a slot in the Lua registry).
#pragma once

#include <memory>

#include "engine/lua/detail/env_core.h"

namespace engine::lua {

// Copies share one registry slot, released when the last copy goes. A reference may outlive its
// environment: it then reads as closed (IsOpen() false) and pushing it fails with a LuaError.
// Main thread only, like everything in the bridge.
class LuaRef {
 public:
  LuaRef() = default;
  // A reference to the value at idx; nil (or no value) gives an empty reference.
  static LuaRef FromStack(lua_State* L, int idx);

  bool empty() const { return slot_ == nullptr; }
  explicit operator bool() const { return slot_ != nullptr; }
  // True while the environment the value lives in is open.
  bool IsOpen() const { return slot_ != nullptr && slot_->core->L != nullptr; }
  // The environment's shared state, nullptr when empty.
  detail::EnvCore* core() const { return slot_ ? slot_->core.get() : nullptr; }
  int registryIndex() const { return slot_ ? slot_->ref : LUA_NOREF; }

  // Pushes the value onto L, a thread of the same environment; nil when empty.
  void Push(lua_State* L) const;

 private:
  struct Slot {
    Slot(std::shared_ptr<detail::EnvCore> c, int r) : core(std::move(c)), ref(r) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();
    std::shared_ptr<detail::EnvCore> core;
    int ref;
  };
  std::shared_ptr<Slot> slot_;
};

}  // namespace engine::lua
