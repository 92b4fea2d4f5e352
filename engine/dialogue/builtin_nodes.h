// The runner's own node and task kinds.
//
//   StatementNode       says its statement (subtitles request for its actor), continues at 0 when done
//   ActionNode          runs its action task; success continues at 0, failure stops the tree
//   ProbabilitySelector one option per outgoing connection (weight, optional condition); picks one
//                       passing option at random, weighted, from the engine's random source
//   CheckBoolean        condition: the bool parameter `valueA` equals `valueB` (default true)
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/dialogue/bb_parameter.h"
#include "engine/dialogue/dialogue_tasks.h"
#include "engine/dialogue/dt_node.h"
#include "engine/dialogue/statement.h"

namespace engine {

class StatementNode : public DTNode {
 public:
  static constexpr const char* kTypeName = "StatementNode";
  const char* typeName() const override { return kTypeName; }
  bool requireActorSelection() const override { return true; }
  void ReadFields(GraphFields& fields) override;

  std::shared_ptr<Statement> statement = std::make_shared<Statement>("This is a dialogue text");

 protected:
  NodeStatus OnExecute(GameObject* agent, Blackboard* blackboard) override;
};

class ActionNode : public DTNode {
 public:
  static constexpr const char* kTypeName = "ActionNode";
  const char* typeName() const override { return kTypeName; }
  void ReadFields(GraphFields& fields) override;
  void Update(float dt) override;

  std::shared_ptr<ActionTask> action;

 protected:
  NodeStatus OnExecute(GameObject* agent, Blackboard* blackboard) override;

 private:
  void Ended(bool success);
};

class ProbabilitySelector : public DTNode {
 public:
  static constexpr const char* kTypeName = "ProbabilitySelector";
  struct Option {
    BBParameter<float> weight{1.0f};
    std::shared_ptr<ConditionTask> condition;  // none: always passes
  };

  const char* typeName() const override { return kTypeName; }
  int maxOutConnections() const override { return -1; }
  void ReadFields(GraphFields& fields) override;

  // Option i belongs to outgoing connection i; connections without one have weight 1 and no condition.
  std::vector<Option> options;

 protected:
  NodeStatus OnExecute(GameObject* agent, Blackboard* blackboard) override;

  // The connections whose option has no condition or one that holds, each checked once for the
  // final actor, in order.
  std::vector<int> PassingIndices(Blackboard* blackboard);
  // A draw r in [0, total weight of passing], walked over the passing options: the first whose
  // weight is at least what is left of r. None when nothing is picked.
  std::optional<int> DrawIndex(const std::vector<int>& passing, Blackboard* blackboard);
  float WeightOf(int index, Blackboard* blackboard) const;
};

class CheckBoolean : public ConditionTask {
 public:
  static constexpr const char* kTypeName = "CheckBoolean";
  const char* typeName() const override { return kTypeName; }
  void ReadFields(GraphFields& fields) override;

  BBParameter<bool> valueA;
  BBParameter<bool> valueB{true};

 protected:
  bool OnCheck(Transform* agent, Blackboard* blackboard) override;
};

// Sends statement as a subtitles request for node's final actor; when the presentation completes it
// (and node is still the tree's current node), node succeeds and the tree continues at index.
void SayThenContinue(DTNode& node, std::shared_ptr<Statement> statement, int index);

// Reads a plain statement's fields: "text", "audio", "meta".
void ReadStatementFields(GraphFields& fields, Statement& statement);

}  // namespace engine
