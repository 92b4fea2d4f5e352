// The component type table.
#include "engine/core/component_registry.h"

namespace engine {

// Keeps the name-to-factory map in a function-local static, built on first use, so it exists
// however early a type registers.
std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Table() {
  static std::map<std::string, Factory> table;
  return table;
}

void ComponentRegistry::Add(const std::string& full_name, Factory factory) {
  Table()[full_name] = factory;
  size_t dot = full_name.rfind('.');
  // emplace keeps an existing entry: after "A.Button" and then "B.Button", the short name "Button"
  // still makes A's.
  if (dot != std::string::npos) Table().emplace(full_name.substr(dot + 1), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) > 0; }

}  // namespace engine
