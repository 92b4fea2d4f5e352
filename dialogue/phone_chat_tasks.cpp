/*
 * Implements the phone-chat tasks a dialogue graph runs. The wait and the award both reach the
 * presentation as a subtitles request holding a specially typed statement, but they end
 * differently: the wait by elapsed time, the award when the presentation calls Continue. Locating
 * a position and checking for a boss go out as script events instead; the first ends at once, the
 * second takes its answer from the parameter the handler may have set. Parameters are resolved
 * against the blackboard at run time.
 */
#include "dialogue/phone_chat_tasks.h"

#include <memory>

#include "base/script_events.h"
#include "dialogue/phone_chat_statement.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/graph_fields.h"
#include "engine/lua/math_records.h"
#include "engine/lua/shared_object.h"

namespace {

void ReadFinishStatus(engine::GraphFields& fields, CompactStatus& out) {
  std::string text;
  fields.Read("finishStatus", text);
  // A missing or empty field keeps the status the task already has.
  if (text.empty()) return;
  if (text != "Success" && text != "Failure") fields.Fail("field 'finishStatus' must be \"Success\" or \"Failure\"");
  out = text == "Success" ? CompactStatus::Success : CompactStatus::Failure;
}

}  // namespace

std::string PhoneChatWait::info() const { return engine::Format("Wait {0} sec.", waitTime.Get(nullptr)); }

void PhoneChatWait::ReadFields(engine::GraphFields& fields) {
  fields.Read("uid", uid);
  fields.Read("waitTime", waitTime);
  ReadFinishStatus(fields, finishStatus);
}

// Announces the wait to the presentation; the task itself stays running until OnUpdate ends it.
void PhoneChatWait::OnExecute() {
  auto marker = std::make_shared<PhoneChatStatement>();
  marker->_specialType = 1;
  marker->_head = "";
  marker->_id = uid.Get(blackboard());
  marker->_autoFiniash = true;
  auto request = std::make_shared<engine::SubtitlesRequestInfo>();
  request->statement = std::move(marker);
  // Deliberately does nothing: calling Continue must not cut the wait short, as OnUpdate decides
  // when it ends.
  request->Continue = [] {};
  engine::RequestSubtitles(std::move(request));
}

void PhoneChatWait::OnUpdate() {
  // A wait of 1.5 ends at the first update where the elapsed time is 1.5 or more, or at the next
  // update once the note-data flag is on.
  if (elapsedTime() < waitTime.Get(blackboard()) && !PhoneChatStatement::IsNoteData) return;
  EndAction(finishStatus == CompactStatus::Success);
}

void PhoneChatAwardActionTask::ReadFields(engine::GraphFields& fields) {
  fields.Read("statementId", statementId);
  fields.Read("happens", happens);
  fields.Read("parameters", parameters);
  fields.Read("autoFiniash", autoFiniash);
  ReadFinishStatus(fields, finishStatus);
}

void PhoneChatAwardActionTask::OnExecute() {
  auto award = std::make_shared<PhoneChatStatement>();
  award->_specialType = 2;
  award->_happens = happens.Get(blackboard());
  award->_parameters = parameters.Get(blackboard());
  award->_autoFiniash = autoFiniash.Get(blackboard());
  award->_id = statementId.Get(blackboard());
  auto request = std::make_shared<engine::SubtitlesRequestInfo>();
  request->statement = std::move(award);
  std::weak_ptr<engine::ActionTask> weak = weak_from_this();
  // EndAction runs at most once however often Continue is called, and not at all if the task is
  // gone by then.
  request->Continue = engine::OnceOnly([weak] {
    if (auto self = weak.lock()) self->EndAction(true);
  });
  engine::RequestSubtitles(std::move(request));
}

void LocatePosition::ReadFields(engine::GraphFields& fields) {
  fields.ReadBound("lookTo", lookTo);
  fields.Read("showMoving", showMoving);
}

void LocatePosition::OnExecute() {
  // Without a target no event is sent, yet the task still ends successfully, so the dialogue does
  // not hang on it.
  if (engine::GameObject* target = lookTo.Get(blackboard()).get()) {
    Common::Utils::SendScriptEvent({engine::lua::LuaValue("EVENT_S_BUILDING_LOCATE_POSITION"),
                                    engine::lua::LuaValue(target->transform()->position()),
                                    engine::lua::LuaValue(showMoving)});
  }
  EndAction(true);
}

// A bound answer shows its variable name in brackets, such as [x]; an unbound one shows its own
// value, true or false.
std::string PhoneChatBossCheckTask::info() const {
  return " BossInScene == " + (bossInScene.isBound() ? "[" + bossInScene.variableName() + "]"
                                                      : std::string(bossInScene.Get(nullptr) ? "true" : "false"));
}

void PhoneChatBossCheckTask::ReadFields(engine::GraphFields& fields) {
  fields.Read("uid", uid);
  fields.Read("bossId", bossId);
  fields.Read("bossInScene", bossInScene);
}

bool PhoneChatBossCheckTask::OnCheck(engine::Transform*, engine::Blackboard* blackboard) {
  // Remembers the blackboard for the length of the event call; it is cleared again before
  // returning, so no pointer to it is kept between checks.
  checking_ = blackboard;
  auto self = std::static_pointer_cast<PhoneChatBossCheckTask>(shared_from_this());
  Common::Utils::SendScriptEvent({engine::lua::LuaValue("EVENT_CHECK_BOSS_IN_SCENCE"), engine::lua::LuaValue(self)});
  // Read after the event so that the handler's answer counts. If no handler sets it, the value the
  // parameter already had is the result.
  const bool inScene = bossInScene.Get(blackboard);
  checking_ = nullptr;
  return inScene;
}
