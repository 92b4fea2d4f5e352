/*
 * Wraps a node's own execution with status bookkeeping and resolves which object the node speaks
 * for.
 */
#include "engine/dialogue/dt_node.h"

#include "engine/core/log.h"
#include "engine/dialogue/dialogue_tree.h"

namespace engine {

void LogExecutionError(const std::string& text) { LogError("[Execution] {0}", text); }

NodeStatus DTNode::Execute(GameObject* agent, Blackboard* blackboard) {
  // Set before OnExecute so that a change made during the call shows up afterwards: a node that
  // sets Success and returns Running keeps Success, while a returned Failure replaces it.
  status_ = NodeStatus::Running;
  NodeStatus result = OnExecute(agent, blackboard);
  // A node that finished while executing (continuing the tree) may have set its status already.
  if (status_ == NodeStatus::Running || result != NodeStatus::Running) status_ = result;
  return result;
}

GameObject* DTNode::finalActor() const {
  if (!graph_) return nullptr;
  if (!actor_name_.empty()) {
    if (GameObject* actor = graph_->GetActor(actor_name_)) return actor;
  }
  return graph_->agent();
}

Transform* DTNode::finalActorTransform() const {
  GameObject* actor = finalActor();
  return actor ? actor->transform() : nullptr;
}

NodeStatus DTNode::Error(const std::string& text) {
  LogExecutionError(text);
  return NodeStatus::Error;
}

}  // namespace engine
