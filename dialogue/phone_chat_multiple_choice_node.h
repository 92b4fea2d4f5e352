// PhoneChatMultipleChoiceNode: offers the choices whose condition holds; choice i leads to outgoing
// connection i, so a choice left out keeps the other choices' indices.
#pragma once

#include <memory>
#include <vector>

#include "dialogue/phone_chat_statement.h"
#include "engine/dialogue/dialogue_tasks.h"
#include "engine/dialogue/dt_node.h"

class PhoneChatMultipleChoiceNode : public engine::DTNode {
 public:
  static constexpr const char* kTypeName = "PhoneChatMultipleChoiceNode";
  static constexpr const char* kDisplayName = "Phone Chat Multiple Choice";
  static constexpr float kAvailableTimeSliderMax = 10;

  struct PhoneChatChoice {
    bool isUnfolded = true;  // editing-view state only
    std::shared_ptr<PhoneChatStatement> statement = std::make_shared<PhoneChatStatement>();
    std::shared_ptr<engine::ConditionTask> condition;  // none: always available
  };

  const char* typeName() const override { return kTypeName; }
  int maxOutConnections() const override { return static_cast<int>(availableChoices.size()); }
  bool requireActorSelection() const override { return true; }
  // "availableTime", "saySelection", "availableChoices": [{"isUnfolded", "statement", "condition"}].
  void ReadFields(engine::GraphFields& fields) override;

  float availableTime = 0;
  bool saySelection = false;
  std::vector<PhoneChatChoice> availableChoices;

 protected:
  engine::NodeStatus OnExecute(engine::GameObject* agent, engine::Blackboard* blackboard) override;

 private:
  void OnOptionSelected(int index);
};
