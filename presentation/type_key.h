// TypeKey: a component type passed as a value, for lookups whose type is chosen at run time.
#pragma once

#include <type_traits>

#include "engine/core/component.h"

namespace Common::Utils {

// Names a component type and tests whether a component is of it. A component is of the type when
// it is an instance of T or of a class derived from T (the rule GameObject::GetComponent<T> uses).
// A default-made key is empty and matches nothing.
struct TypeKey {
  // The type's full name (T::kTypeName); nullptr for an empty key.
  const char* name = nullptr;
  bool (*matches)(const engine::Component&) = nullptr;

  template <typename T>
  static TypeKey Of() {
    static_assert(std::is_base_of_v<engine::Component, T>, "TypeKey names component types");
    return {T::kTypeName, [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
  }

  bool empty() const { return matches == nullptr; }
  bool Matches(const engine::Component& c) const { return matches && matches(c); }
};

}  // namespace Common::Utils
