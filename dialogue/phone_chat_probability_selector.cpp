/*
 * Picks a weighted random branch, but lets scripts replay an earlier outcome. OnExecute clears the
 * record, asks through the check event, and follows the record if a handler set one; otherwise it
 * draws among the passing options, stores the index and announces it through the save event. Both
 * events rely on handlers running before the send returns.
 */
#include "dialogue/phone_chat_probability_selector.h"

#include <memory>

#include "base/script_events.h"
#include "engine/core/log.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/graph_fields.h"
#include "engine/lua/shared_object.h"

namespace {

void SendNodeEvent(const char* name, PhoneChatProbabilitySelector& node) {
  auto self = std::static_pointer_cast<PhoneChatProbabilitySelector>(node.shared_from_this());
  Common::Utils::SendScriptEvent({engine::lua::LuaValue(name), engine::lua::LuaValue(self)});
}

}  // namespace

void PhoneChatProbabilitySelector::ReadFields(engine::GraphFields& fields) {
  ProbabilitySelector::ReadFields(fields);
  fields.Read("uid", uid);
  fields.Read("recordId", recordId);
}

// Before the node belongs to a graph there is no blackboard, so the parameter is read with null.
int PhoneChatProbabilitySelector::GetUidValue() const { return uid.Get(graph() ? graph()->blackboard().get() : nullptr); }
int PhoneChatProbabilitySelector::GetRecordId() const {
  return recordId.Get(graph() ? graph()->blackboard().get() : nullptr);
}
void PhoneChatProbabilitySelector::SetRecordId(int value) {
  recordId.Set(graph() ? graph()->blackboard().get() : nullptr, value);
}

engine::NodeStatus PhoneChatProbabilitySelector::OnExecute(engine::GameObject*, engine::Blackboard* blackboard) {
  // Clears the index left by an earlier run, which would otherwise be taken for a handler's
  // answer.
  recordId.Set(blackboard, -1);
  SendNodeEvent("EVENT_CHECK_PROBABILITY_SELECTOR", *this);
  const int record = recordId.Get(blackboard);
  if (record != -1) {
    // A record from an older graph may name a connection this one does not have.
    if (record < 0 || record >= static_cast<int>(outConnections().size())) {
      engine::LogError("PhoneChatProbabilitySelector uid {0}: recorded branch {1} is not one of its {2} connections",
                       uid.Get(blackboard), record, outConnections().size());
      graph()->Stop(false);
      return engine::NodeStatus::Failure;
    }
    return ContinueAt(record);
  }
  auto picked = DrawIndex(PassingIndices(blackboard), blackboard);
  if (!picked) return engine::NodeStatus::Failure;
  // Stored before the save event, because the handler reads the outcome from the node's recordId.
  recordId.Set(blackboard, *picked);
  SendNodeEvent("EVENT_SAVE_PROBABILITY_SELECTOR", *this);
  return ContinueAt(*picked);
}

// Shared by the replayed and the drawn branch; the status is set before Continue moves the graph
// to the next node.
engine::NodeStatus PhoneChatProbabilitySelector::ContinueAt(int index) {
  SetStatus(engine::NodeStatus::Success);
  graph()->Continue(index);
  return engine::NodeStatus::Success;
}
