/*
 * Keeps one table of factories for each family of graph kinds and creates objects from them by
 * name.
 */
#include "engine/dialogue/dialogue_types.h"

namespace engine {

namespace {

template <typename Table>
auto CreateFrom(const Table& table, const std::string& name) -> decltype(table.begin()->second()) {
  // A lookup with operator[] would add an empty function for an unknown name, and calling that
  // throws; find leaves the table as it was.
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second();
}

}  // namespace

DialogueTypes::Table<DTNode>& DialogueTypes::Nodes() {
  // Built on first call, so registration works even during static initialization.
  static Table<DTNode> table;
  return table;
}
DialogueTypes::Table<ConditionTask>& DialogueTypes::Conditions() {
  static Table<ConditionTask> table;
  return table;
}
DialogueTypes::Table<ActionTask>& DialogueTypes::Actions() {
  static Table<ActionTask> table;
  return table;
}

std::shared_ptr<DTNode> DialogueTypes::CreateNode(const std::string& name) { return CreateFrom(Nodes(), name); }
std::shared_ptr<ConditionTask> DialogueTypes::CreateCondition(const std::string& name) {
  return CreateFrom(Conditions(), name);
}
std::shared_ptr<ActionTask> DialogueTypes::CreateAction(const std::string& name) {
  return CreateFrom(Actions(), name);
}

}  // namespace engine
