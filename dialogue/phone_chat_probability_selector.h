// PhoneChatProbabilitySelector: the weighted random branch whose outcome scripts record and replay
// by the node's uid, through the "EVENT_CHECK_PROBABILITY_SELECTOR" and
// "EVENT_SAVE_PROBABILITY_SELECTOR" script events (both carry the node; a check handler that knows
// the outcome sets recordId during the call).
#pragma once

#include "engine/dialogue/bb_parameter.h"
#include "engine/dialogue/builtin_nodes.h"

class PhoneChatProbabilitySelector : public engine::ProbabilitySelector {
 public:
  static constexpr const char* kTypeName = "PhoneChatProbabilitySelector";

  const char* typeName() const override { return kTypeName; }
  // The base's "options", plus "uid" and "recordId".
  void ReadFields(engine::GraphFields& fields) override;

  // Read and written through the graph's blackboard when bound.
  int GetUidValue() const;
  int GetRecordId() const;
  void SetRecordId(int value);

  engine::BBParameter<int> uid;
  engine::BBParameter<int> recordId{-1};  // -1: no record; hidden from editing

 protected:
  engine::NodeStatus OnExecute(engine::GameObject* agent, engine::Blackboard* blackboard) override;

 private:
  engine::NodeStatus ContinueAt(int index);
};
