// DTNode: one node of a dialogue tree. A node executes when the tree reaches it and either finishes
// at once (continuing the tree itself, or failing) or returns Running and continues the tree later,
// when the presentation answers its request or its task ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/dialogue/blackboard.h"

namespace engine {

class DialogueTree;
class GraphFields;

enum class NodeStatus { Resting, Running, Success, Failure, Error };

class DTNode : public std::enable_shared_from_this<DTNode> {
 public:
  virtual ~DTNode() = default;

  // The registered kind name the graph format uses.
  virtual const char* typeName() const = 0;
  // How many outgoing connections the node may have; -1 for any number.
  virtual int maxOutConnections() const { return 1; }
  // Whether the graph must name an actor for the node.
  virtual bool requireActorSelection() const { return false; }
  // Reads the node's own fields from the graph (graph_fields.h).
  virtual void ReadFields(GraphFields&) {}
  // One frame while the node is the tree's current one and running.
  virtual void Update(float /*dt*/) {}

  // Runs the node for agent against blackboard; the tree sets the status it returns.
  NodeStatus Execute(GameObject* agent, Blackboard* blackboard);

  NodeStatus status() const { return status_; }
  void SetStatus(NodeStatus status) { status_ = status; }

  // The tree the node belongs to (set when it is added); its position in the tree's nodes.
  DialogueTree* graph() const { return graph_; }
  int index() const { return index_; }
  const std::vector<DTNode*>& outConnections() const { return out_; }
  const std::vector<DTNode*>& inConnections() const { return in_; }

  // The actor's name in the tree ("" for the tree's agent).
  const std::string& actorName() const { return actor_name_; }
  void SetActorName(std::string name) { actor_name_ = std::move(name); }
  // The actor the node speaks for: the tree's actor of that name while it is alive, else the agent.
  GameObject* finalActor() const;
  Transform* finalActorTransform() const;

 protected:
  virtual NodeStatus OnExecute(GameObject* agent, Blackboard* blackboard) = 0;
  // The node error path: logs text under the "Execution" tag and answers Error.
  NodeStatus Error(const std::string& text);

 private:
  friend class DialogueTree;
  DialogueTree* graph_ = nullptr;
  int index_ = -1;
  std::vector<DTNode*> out_;
  std::vector<DTNode*> in_;
  std::string actor_name_;
  NodeStatus status_ = NodeStatus::Resting;
};

// Writes a line under the runner's "Execution" tag: "[Execution] <text>".
void LogExecutionError(const std::string& text);

}  // namespace engine
