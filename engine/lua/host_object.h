// Host objects in Lua: references to C++ objects of registered classes, passed as T*.
//
// An engine::Object subclass crosses as its id and is looked up at each use, so once the object is
// destroyed the reference reads as empty: engine.isnull(obj) is true, passing it to a host
// function gives nullptr, and calling its methods or properties raises
// "<Class>.<Member>: object is destroyed". Any other class crosses as a raw pointer: such objects
// (singletons, services) must outlive every environment they are pushed into.
//
// Pushing gives the same userdata for the same object while Lua holds it, so == and table keys work.
// A polymorphic object pushed through a base pointer takes its most derived registered class. A
// nullptr or a destroyed object pushes nil. Reading accepts nil (nullptr), and any object of the
// class or of a class registered with it as base; anything else is an error
// ("Common.Utils.X expected, got number").
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/lua/class_info.h"
#include "engine/lua/detail/box.h"
#include "engine/lua/record.h"
#include "engine/lua/stack.h"

namespace engine::lua {

namespace detail {

// The object's address as the class with this key, or nullptr when the box's class is not it or
// derived from it.
void* Upcast(const HostBox& box, const void* key);
// Pushes the object (see above) as class `type` (key ClassKey<type>). dynamicType / mostDerived: the
// object's complete type and address when the class is polymorphic, else nullptr. Throws
// std::logic_error when the class is not bound to the environment.
void PushObject(lua_State* L, const std::type_info& type, const void* key, void* ptr, ObjectId id,
                const std::type_info* dynamicType, void* mostDerived);
[[noreturn]] void ThrowWrongClass(lua_State* L, int idx, const void* key);
[[noreturn]] void ThrowBadSelf(lua_State* L, const MemberInfo& member, const void* key);
[[noreturn]] void ThrowDestroyed(const MemberInfo& member);

template <typename T>
constexpr bool kHostClass = std::is_class_v<T> && !RecordType<T>;

// The object a method, property or event is used on: a live object of T at index 1.
template <typename T>
T* CheckSelf(lua_State* L, const MemberInfo& member) {
  HostBox* box = ToBox(L, 1);
  if (box == nullptr) ThrowBadSelf(L, member, ClassKey<T>());
  if (!IsLive(*box)) ThrowDestroyed(member);
  if (box->cls->key == ClassKey<T>()) return static_cast<T*>(box->ptr);
  void* ptr = Upcast(*box, ClassKey<T>());
  if (ptr == nullptr) ThrowBadSelf(L, member, ClassKey<T>());
  return static_cast<T*>(ptr);
}

}  // namespace detail

template <typename T>
  requires detail::kHostClass<T>
struct Stack<T*> {
  static void Push(lua_State* L, T* object) {
    if (object == nullptr) {
      lua_pushnil(L);
      return;
    }
    ObjectId id = 0;
    if constexpr (std::is_base_of_v<Object, T>) {
      const Object* base = object;
      if (!base->IsAlive()) {
        lua_pushnil(L);
        return;
      }
      id = base->id();
    }
    if constexpr (std::is_polymorphic_v<T>) {
      detail::PushObject(L, typeid(T), ClassKey<T>(), object, id, &typeid(*object), dynamic_cast<void*>(object));
    } else {
      detail::PushObject(L, typeid(T), ClassKey<T>(), object, id, nullptr, nullptr);
    }
  }
  static T* Get(lua_State* L, int idx) {
    if (lua_type(L, idx) <= LUA_TNIL) return nullptr;
    detail::HostBox* box = detail::ToBox(L, idx);
    if (box == nullptr) detail::ThrowWrongClass(L, idx, ClassKey<T>());
    if (!detail::IsLive(*box)) return nullptr;
    void* ptr = box->cls->key == ClassKey<T>() ? box->ptr : detail::Upcast(*box, ClassKey<T>());
    if (ptr == nullptr) detail::ThrowWrongClass(L, idx, ClassKey<T>());
    return static_cast<T*>(ptr);
  }
  static std::string Name(const Registry& registry) { return detail::ClassNameOf(registry, typeid(T)); }
};

template <typename T>
  requires detail::kHostClass<T>
struct Stack<const T*> {
  static void Push(lua_State* L, const T* object) { Stack<T*>::Push(L, const_cast<T*>(object)); }
  static const T* Get(lua_State* L, int idx) { return Stack<T*>::Get(L, idx); }
  static std::string Name(const Registry& registry) { return Stack<T*>::Name(registry); }
};

}  // namespace engine::lua
