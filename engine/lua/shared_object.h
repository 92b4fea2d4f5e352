// std::shared_ptr<T> of a registered host class in Lua: a reference that keeps its object alive
// while the script holds it.
//
// Plain T* references (host_object.h) require the object to outlive the environment. Content a
// script is handed (a loaded text asset, a finished web request, an operation handle) has no such
// owner, so it crosses as std::shared_ptr<T> instead: the script gets the same userdata a T* would
// give (same class, members, identity), and the environment holds a copy of the shared_ptr until
// that userdata is collected (or the environment closes). The object is therefore valid for as long
// as any script value refers to it, and released by the collector after the last one goes.
//
// Reading a std::shared_ptr<T> parameter gives a pointer that shares ownership with the script's
// reference; a reference that was pushed as a plain T* reads as a non-owning pointer (the T* rule
// applies to it). nil gives nullptr. engine::Object subclasses have their own liveness rule and
// cross as T* only.
//
// One limit: a script finalizer (__gc) that reaches a shared object only through the object being
// finalized may find it released already, since the holder can be finalized in the same cycle.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/lua/host_object.h"

namespace engine::lua {

namespace detail {
// Ties `keep` to the host object userdata on top of the stack, replacing an earlier tie: a weak-keyed
// table of the environment maps the userdata to a finalized holder of `keep`. Leaves the stack as
// it was.
void AnchorShared(lua_State* L, std::shared_ptr<void> keep);
// The shared_ptr tied to the userdata at idx, or an empty one.
std::shared_ptr<void> AnchoredAt(lua_State* L, int idx);
}  // namespace detail

template <typename T>
  requires(detail::kHostClass<T> && !std::is_base_of_v<Object, T> && !std::is_const_v<T>)
struct Stack<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& object) {
    Stack<T*>::Push(L, object.get());
    if (object) detail::AnchorShared(L, object);
  }
  static std::shared_ptr<T> Get(lua_State* L, int idx) {
    T* object = Stack<T*>::Get(L, idx);
    if (object == nullptr) return nullptr;
    return std::shared_ptr<T>(detail::AnchoredAt(L, idx), object);
  }
  static std::string Name(const Registry& registry) { return Stack<T*>::Name(registry); }
};

}  // namespace engine::lua
