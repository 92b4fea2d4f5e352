// The node and task kinds graphs name, registered by name: the engine registers its own
// (RegisterEngineDialogueTypes), the framework adds its kinds the same way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/dialogue/dialogue_tasks.h"
#include "engine/dialogue/dt_node.h"

namespace engine {

class DialogueTypes {
 public:
  template <typename T>
  static void RegisterNode() {
    Nodes()[T::kTypeName] = [] { return std::make_shared<T>(); };
  }
  template <typename T>
  static void RegisterCondition() {
    Conditions()[T::kTypeName] = [] { return std::make_shared<T>(); };
  }
  template <typename T>
  static void RegisterAction() {
    Actions()[T::kTypeName] = [] { return std::make_shared<T>(); };
  }

  // A new object of the registered kind, or nullptr for an unknown name.
  static std::shared_ptr<DTNode> CreateNode(const std::string& name);
  static std::shared_ptr<ConditionTask> CreateCondition(const std::string& name);
  static std::shared_ptr<ActionTask> CreateAction(const std::string& name);

 private:
  template <typename T>
  using Table = std::map<std::string, std::function<std::shared_ptr<T>()>>;
  static Table<DTNode>& Nodes();
  static Table<ConditionTask>& Conditions();
  static Table<ActionTask>& Actions();
};

// Registers the engine's own kinds (builtin_nodes.h). Idempotent; ParseDialogueGraph calls it.
void RegisterEngineDialogueTypes();

}  // namespace engine
