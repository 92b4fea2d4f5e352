/*
 * Hands the phone-chat and talk node classes, the three action tasks and the one condition task to
 * the engine's dialogue type registry, each through the call for its sort, so a new class needs
 * its own line here.
 */
#include "dialogue/phone_chat_multiple_choice_node.h"
#include "dialogue/phone_chat_probability_selector.h"
#include "dialogue/phone_chat_tasks.h"
#include "dialogue/say_statement_nodes.h"
#include "engine/dialogue/dialogue_types.h"

void RegisterPhoneChatDialogueTypes() {
  engine::DialogueTypes::RegisterNode<StatementNodeLocalization>();
  engine::DialogueTypes::RegisterNode<StatementTalk>();
  engine::DialogueTypes::RegisterNode<PhoneChatMultipleChoiceNode>();
  engine::DialogueTypes::RegisterNode<PhoneChatProbabilitySelector>();
  engine::DialogueTypes::RegisterAction<PhoneChatWait>();
  engine::DialogueTypes::RegisterAction<PhoneChatAwardActionTask>();
  engine::DialogueTypes::RegisterAction<LocatePosition>();
  engine::DialogueTypes::RegisterCondition<PhoneChatBossCheckTask>();
}
