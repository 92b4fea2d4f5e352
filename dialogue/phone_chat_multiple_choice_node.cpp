/*
 * Turns the choices that pass their condition into a request for the presentation and waits for
 * the answer. OnExecute builds the request and returns Running; the request's SelectOption later
 * leads to OnOptionSelected, which marks success and moves the graph on, speaking the chosen line
 * first if saySelection is set. The index travelling through the request is the position in
 * availableChoices, which is also the outgoing connection.
 */
#include "dialogue/phone_chat_multiple_choice_node.h"

#include <typeinfo>

#include "engine/dialogue/builtin_nodes.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/graph_fields.h"

void PhoneChatMultipleChoiceNode::ReadFields(engine::GraphFields& fields) {
  fields.Read("availableTime", availableTime);
  fields.Read("saySelection", saySelection);
  fields.ReadEach("availableChoices", [this](engine::GraphFields& f, int) {
    // This reference is used up before the next emplace_back, which may reallocate the vector and
    // leave it dangling.
    PhoneChatChoice& choice = availableChoices.emplace_back();
    f.Read("isUnfolded", choice.isUnfolded);
    f.ReadObject("statement", [&choice](engine::GraphFields& s) { choice.statement->ReadFields(s); });
    choice.condition = f.ReadCondition("condition");
  });
}

engine::NodeStatus PhoneChatMultipleChoiceNode::OnExecute(engine::GameObject*, engine::Blackboard* blackboard) {
  if (outConnections().empty()) return Error("There are no connections to the Multiple Choice Node!");

  auto request = std::make_shared<engine::MultipleChoiceRequestInfo>();
  for (int i = 0; i < static_cast<int>(availableChoices.size()); ++i) {
    const PhoneChatChoice& choice = availableChoices[i];
    // The loop index i is kept for later choices: if the second of three fails, the options carry
    // 0 and 2, and picking the last follows connection 2.
    if (choice.condition && !choice.condition->CheckOnce(finalActorTransform(), blackboard)) continue;
    request->options.emplace_back(choice.statement->BlackboardReplace(blackboard), i);
  }
  // With nothing to pick, no answer could ever come, so the graph is stopped instead of left
  // Running.
  if (request->options.empty()) {
    graph()->Stop(false);
    return engine::NodeStatus::Failure;
  }
  request->actor = finalActor();
  request->availableTime = availableTime;
  // Only the runner's own plain statement node leaves its line to be shown with the choices.
  request->showLastStatement = !inConnections().empty() && typeid(*inConnections()[0]) == typeid(engine::StatementNode);
  // The request may outlive the node; a weak pointer avoids keeping the node alive and turns a
  // late answer into a no-op.
  std::weak_ptr<engine::DTNode> weak = weak_from_this();
  request->SelectOption = engine::OnceOnly([weak](int index) {
    if (auto self = weak.lock()) static_cast<PhoneChatMultipleChoiceNode&>(*self).OnOptionSelected(index);
  });
  engine::RequestMultipleChoices(std::move(request));
  return engine::NodeStatus::Running;
}

void PhoneChatMultipleChoiceNode::OnOptionSelected(int index) {
  // An answer that arrives after the graph has moved to another node must not move it again.
  if (graph()->currentNode() != this) return;
  SetStatus(engine::NodeStatus::Success);
  const bool known = index >= 0 && index < static_cast<int>(availableChoices.size());
  if (saySelection && known) {
    engine::SayThenContinue(*this, availableChoices[index].statement->BlackboardReplace(graph()->blackboard().get()),
                            index);
  } else {
    graph()->Continue(index);
  }
}
