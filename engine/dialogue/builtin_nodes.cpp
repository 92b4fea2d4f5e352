/*
 * Carries out the built-in nodes and the boolean condition. The tree calls a node's OnExecute; the
 * node then either waits for a callback (a subtitle finished, an action ended) or picks a
 * connection at once. Either way it sets its own status first and then moves the tree with
 * Continue or Stop. Callbacks hold the node weakly and check that it is still the current one,
 * because they may come after the tree has moved on.
 */
#include "engine/dialogue/builtin_nodes.h"

#include "engine/core/engine.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/dialogue_types.h"
#include "engine/dialogue/graph_fields.h"

namespace engine {

void ReadStatementFields(GraphFields& fields, Statement& statement) {
  fields.Read("text", statement.text);
  fields.Read("audio", statement.audio);
  fields.Read("meta", statement.meta);
}

void StatementNode::ReadFields(GraphFields& fields) {
  fields.ReadObject("statement", [this](GraphFields& f) { ReadStatementFields(f, *statement); });
}

void SayThenContinue(DTNode& node, std::shared_ptr<Statement> statement, int index) {
  auto request = std::make_shared<SubtitlesRequestInfo>();
  request->actor = node.finalActor();
  request->statement = std::move(statement);
  // A strong pointer here would let a request the presentation holds on to keep the node alive.
  std::weak_ptr<DTNode> weak = node.weak_from_this();
  request->Continue = OnceOnly([weak, index] {
    auto self = weak.lock();
    // A late answer, after the tree stopped or entered another node, must not move it from its new
    // place.
    if (!self || self->graph()->currentNode() != self.get()) return;
    self->SetStatus(NodeStatus::Success);
    self->graph()->Continue(index);
  });
  RequestSubtitles(std::move(request));
}

NodeStatus StatementNode::OnExecute(GameObject*, Blackboard* blackboard) {
  SayThenContinue(*this, statement->BlackboardReplace(blackboard), 0);
  return NodeStatus::Running;
}

void ActionNode::ReadFields(GraphFields& fields) { action = fields.ReadAction("action"); }

NodeStatus ActionNode::OnExecute(GameObject*, Blackboard* blackboard) {
  if (!action) return Error("the action node has no action");
  std::weak_ptr<DTNode> self = weak_from_this();
  action->Execute(finalActorTransform(), blackboard, [self](bool success) {
    if (auto node = self.lock()) static_cast<ActionNode&>(*node).Ended(success);
  });
  // The action may have ended inside Execute, and Ended has then already set the status, so the
  // current status is returned, not a fixed Running.
  return status();
}

void ActionNode::Ended(bool success) {
  // The status is recorded even when the node is no longer current; only the moves below need it
  // to be.
  SetStatus(success ? NodeStatus::Success : NodeStatus::Failure);
  if (graph()->currentNode() != this) return;
  if (success) {
    graph()->Continue(0);
  } else {
    graph()->Stop(false);
  }
}

void ActionNode::Update(float dt) {
  if (action) action->Update(dt);
}

void ProbabilitySelector::ReadFields(GraphFields& fields) {
  fields.ReadEach("options", [this](GraphFields& f, int) {
    // Appended in reading order, which is what pairs option i with connection i.
    Option& option = options.emplace_back();
    f.Read("weight", option.weight);
    option.condition = f.ReadCondition("condition");
  });
}

float ProbabilitySelector::WeightOf(int index, Blackboard* blackboard) const {
  return index < static_cast<int>(options.size()) ? options[index].weight.Get(blackboard) : 1.0f;
}

std::vector<int> ProbabilitySelector::PassingIndices(Blackboard* blackboard) {
  std::vector<int> passing;
  for (int i = 0; i < static_cast<int>(outConnections().size()); ++i) {
    const auto* condition = i < static_cast<int>(options.size()) ? &options[i].condition : nullptr;
    // The pointer is null for a connection without an option, and the shared pointer is empty for
    // an option without a condition; both pass.
    if (!condition || !*condition || (*condition)->CheckOnce(finalActorTransform(), blackboard)) passing.push_back(i);
  }
  return passing;
}

// With weights 1 and 3 the total is 4. A draw of 2.5 is above 1, so 1.5 is left, which is within
// 3, and the second is picked. With nothing passing, the loop has no turns and the result is none.
std::optional<int> ProbabilitySelector::DrawIndex(const std::vector<int>& passing, Blackboard* blackboard) {
  float total = 0;
  for (int i : passing) total += WeightOf(i, blackboard);
  float r = Engine::Current().random().Range(0.0f, total);
  for (int i : passing) {
    const float weight = WeightOf(i, blackboard);
    if (r <= weight) return i;
    r -= weight;
  }
  return std::nullopt;
}

NodeStatus ProbabilitySelector::OnExecute(GameObject*, Blackboard* blackboard) {
  auto picked = DrawIndex(PassingIndices(blackboard), blackboard);
  if (!picked) return NodeStatus::Failure;
  SetStatus(NodeStatus::Success);
  // During the tree's own run this only notes the next node, which is entered after this method
  // returns. The failure return above notes none, so the tree stops as failed.
  graph()->Continue(*picked);
  return NodeStatus::Success;
}

void CheckBoolean::ReadFields(GraphFields& fields) {
  fields.Read("valueA", valueA);
  fields.Read("valueB", valueB);
}

// With both parameters at their defaults this compares false with true, so the check fails.
bool CheckBoolean::OnCheck(Transform*, Blackboard* blackboard) { return valueA.Get(blackboard) == valueB.Get(blackboard); }

void RegisterEngineDialogueTypes() {
  DialogueTypes::RegisterNode<StatementNode>();
  DialogueTypes::RegisterNode<ActionNode>();
  DialogueTypes::RegisterNode<ProbabilitySelector>();
  DialogueTypes::RegisterCondition<CheckBoolean>();
}

}  // namespace engine
