/*
 * Publishes the phone-chat dialogue to Lua in one call. RegisterDialogueApi first makes the node
 * and task kinds known to the dialogue runner, then describes the statements, the objects that
 * script events carry, and the utility that hooks callbacks to the dialogue events. Statements
 * expose their fields directly, while the event carriers go through accessors because their values
 * may live in a blackboard. In each chain a Doc call describes the entry just before it, so the
 * two must stay together when entries are moved or added.
 */
#include "dialogue/dialogue_bindings.h"

#include "dialogue/dialogue_tree_util.h"
#include "dialogue/phone_chat_probability_selector.h"
#include "dialogue/phone_chat_statement.h"
#include "dialogue/phone_chat_tasks.h"
#include "dialogue/talk_statement.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"

namespace Common::Utils {

namespace {

// Both statement kinds name engine::Statement as their script base, so what they share with the
// plain statement is not listed again here. The member names given as strings are what scripts
// use; renaming a C++ field leaves scripts working as long as its string stays.
void RegisterStatements(engine::lua::Registry& registry) {
  // NoteData is bound twice to the same static flag: once on the class and once through lambdas
  // that ignore the statement they get. Setting it through one statement therefore changes it for
  // all of them and for running waits. The specialType values match what the tasks write:
  // PhoneChatWait sets 1, PhoneChatAwardActionTask sets 2 together with happens and parameters.
  registry.Class<PhoneChatStatement>("PhoneChatStatement")
      .Base<engine::Statement>()
      .StaticProperty("NoteData", &PhoneChatStatement::IsNoteData)
      .Doc("the process-wide note-data flag: while true, phone-chat waits end at their first update")
      .Property("NoteData", [](const PhoneChatStatement&) { return PhoneChatStatement::IsNoteData; },
                [](PhoneChatStatement&, bool on) { PhoneChatStatement::IsNoteData = on; })
      .Doc("the same process-wide flag, read and written through any statement")
      .Static("GetUid", &PhoneChatStatement::GetUid)
      .Doc("a new statement id: five digits, each 1 to 8 (11111 to 88888), from the engine's random source")
      .Method("Localize", &PhoneChatStatement::Localize)
      .Doc("when localization is on: text from textID, then name from nameID (keys that are \"\" are skipped)")
      .Property("uid", &PhoneChatStatement::_id)
      .Doc("the statement id")
      .Property("name", &PhoneChatStatement::_name)
      .Doc("the speaker's display name")
      .Property("head", &PhoneChatStatement::_head)
      .Doc("the speaker's avatar key")
      .Property("autoFiniash", &PhoneChatStatement::_autoFiniash)
      .Doc("the presentation finishes the line by itself")
      .Property("isLocalizationEnabled", &PhoneChatStatement::_isLocalizationEnabled)
      .Doc("texts come from the localized text table")
      .Property("nameID", &PhoneChatStatement::_nameID)
      .Doc("localization key of the name")
      .Property("textID", &PhoneChatStatement::_textID)
      .Doc("localization key of the text")
      .Property("specialType", &PhoneChatStatement::_specialType)
      .Doc("0 a chat line, 1 a wait marker, 2 an award")
      .Property("happens", &PhoneChatStatement::_happens)
      .Doc("an award's happenings (a list of strings)")
      .Property("parameters", &PhoneChatStatement::_parameters)
      .Doc("an award's parameters (a list of strings)");
  // Lists fewer fields than the phone-chat kind: no id, special type or award data.
  registry.Class<TalkStatement>("TalkStatement")
      .Base<engine::Statement>()
      .Method("Localize", &TalkStatement::Localize)
      .Doc("when localization is on: text from textID, then name from nameID (keys that are \"\" are skipped)")
      .Method("ToString", &TalkStatement::ToString)
      .Doc("its text")
      .Property("head", &TalkStatement::_head)
      .Doc("the speaker's avatar key")
      .Property("name", &TalkStatement::_name)
      .Doc("the speaker's display name")
      .Property("isLocalizationEnabled", &TalkStatement::_isLocalizationEnabled)
      .Doc("texts come from the localized text table")
      .Property("nameID", &TalkStatement::_nameID)
      .Doc("localization key of the name")
      .Property("textID", &TalkStatement::_textID)
      .Doc("localization key of the text");
}

// These objects reach scripts as the second argument of an event, and handlers answer by writing a
// property on them. The ids have a getter and no setter, so a handler can look an outcome up by id
// but cannot change the id through this binding.
void RegisterEventCarriers(engine::lua::Registry& registry) {
  registry.Class<PhoneChatProbabilitySelector>("PhoneChatProbabilitySelector")
      .Base<engine::DTNode>()
      .Getter("uid", &PhoneChatProbabilitySelector::GetUidValue)
      .Doc("the selector's id, under which scripts keep its outcome")
      .Property("recordId", &PhoneChatProbabilitySelector::GetRecordId, &PhoneChatProbabilitySelector::SetRecordId)
      .Doc("the picked or replayed connection index, -1 for none; a check handler sets it to replay an outcome");
  // The handler's write to bossInScene must happen before the event call returns, since OnCheck
  // reads the answer right afterwards.
  registry.Class<PhoneChatBossCheckTask>("PhoneChatBossCheckTask")
      .Getter("uid", &PhoneChatBossCheckTask::GetUidValue)
      .Doc("the check's id")
      .Getter("bossId", &PhoneChatBossCheckTask::GetBossId)
      .Doc("the boss asked about")
      .Property("bossInScene", &PhoneChatBossCheckTask::GetBossInScene, &PhoneChatBossCheckTask::SetBossInScene)
      .Doc("the answer: the handler of EVENT_CHECK_BOSS_IN_SCENCE sets it during the call");
}

}  // namespace

void RegisterDialogueApi(engine::lua::Registry& registry) {
  RegisterPhoneChatDialogueTypes();
  RegisterStatements(registry);
  RegisterEventCarriers(registry);
  // Registered under its full dotted name, unlike the statements and carriers, whose C++ types sit
  // outside any namespace.
  registry.Class<DialogueTreeUtil>("Common.Utils.DialogueTreeUtil")
      .Static("InitDialogueTree", &DialogueTreeUtil::InitDialogueTree)
      .Doc("adds the five callbacks (started, paused, finished: a tree; subtitles request; multiple-choice "
           "request) to the dialogue events; adds, never replaces");
}

}  // namespace Common::Utils
