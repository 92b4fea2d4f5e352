// Component types by name, so object templates can make components they name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Registers T under its full type name and its short name.
  template <typename T>
  static void Register() {
    Add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static void Add(const std::string& full_name, Factory factory);
  // nullptr for an unknown name.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);

 private:
  static std::map<std::string, Factory>& Table();
};

// Registers the engine's own component types (transforms, canvas, widgets, text). Idempotent.
void RegisterEngineComponents();

}  // namespace engine
