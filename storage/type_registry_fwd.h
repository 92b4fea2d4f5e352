// The part of TypeRegistry the encoders need before the registry's own header: lookups by C++ type.
#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Common::Utils {

class TypeInfo;

// The registered entry of a C++ type, or nullptr.
const TypeInfo* FindRegisteredType(std::type_index type);

// The registered entry of a C++ type; throws Common::Template::SerializationError naming the type when
// it is not registered.
const TypeInfo& RequireRegisteredType(std::type_index type);

// An object together with the registered type its address belongs to.
struct ObjectRef {
  const TypeInfo* type = nullptr;  // nullptr: neither the object's class nor T is registered
  const void* object = nullptr;
};

// The most derived registered view of `object`: for a polymorphic T whose object's actual class is
// registered, that class and the address of the whole object; otherwise T's entry and `&object`.
template <typename T>
ObjectRef ResolveObject(const T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (const TypeInfo* actual = FindRegisteredType(std::type_index(typeid(object)))) {
      return {actual, dynamic_cast<const void*>(&object)};
    }
  }
  return {FindRegisteredType(std::type_index(typeid(T))), &object};
}

// The registered view of an object about to be stored: like ResolveObject, but the object's own class
// must be registered (throws SerializationError otherwise), so an object is never stored as a part of it.
template <typename T>
ObjectRef RequireStoredObject(const T& object) {
  const ObjectRef resolved = ResolveObject(object);
  const std::type_index actual = typeid(object);
  if (!resolved.type || resolved.type != FindRegisteredType(actual)) RequireRegisteredType(actual);
  return resolved;
}

}  // namespace Common::Utils
