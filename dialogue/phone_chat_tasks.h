// The phone-chat tasks: a timed wait, an award, a request to locate a position (actions) and the
// boss-presence check (a condition the scripts answer).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/dialogue/bb_parameter.h"
#include "engine/dialogue/dialogue_tasks.h"

// How an action that decides its own result ends.
enum class CompactStatus { Failure, Success };

// Sends a wait marker line (specialType 1) and runs waitTime seconds of elapsed time, or a single
// update while PhoneChatStatement::IsNoteData is set; then ends with finishStatus.
class PhoneChatWait : public engine::ActionTask {
 public:
  static constexpr const char* kTypeName = "PhoneChatWait";
  const char* typeName() const override { return kTypeName; }
  std::string info() const override;
  // "uid", "waitTime", "finishStatus" ("Success" or "Failure").
  void ReadFields(engine::GraphFields& fields) override;

  engine::BBParameter<int> uid{0};
  engine::BBParameter<float> waitTime{1.0f};
  CompactStatus finishStatus = CompactStatus::Success;

 protected:
  void OnExecute() override;
  void OnUpdate() override;
};

// Sends an award line (specialType 2) and runs until the presentation completes it.
class PhoneChatAwardActionTask : public engine::ActionTask {
 public:
  static constexpr const char* kTypeName = "PhoneChatAwardActionTask";
  const char* typeName() const override { return kTypeName; }
  // "statementId", "happens", "parameters", "autoFiniash".
  void ReadFields(engine::GraphFields& fields) override;

  engine::BBParameter<int> statementId;
  engine::BBParameter<std::vector<std::string>> happens;
  engine::BBParameter<std::vector<std::string>> parameters;
  engine::BBParameter<bool> autoFiniash{false};
  CompactStatus finishStatus = CompactStatus::Success;

 protected:
  void OnExecute() override;
};

// Asks the scripts to show lookTo's position ("EVENT_S_BUILDING_LOCATE_POSITION") and succeeds.
class LocatePosition : public engine::ActionTask {
 public:
  static constexpr const char* kTypeName = "LocatePosition";
  static constexpr const char* kDescription = "only can use in buy car or buy house(curr)";
  const char* typeName() const override { return kTypeName; }
  // "lookTo" ({"var": "<object variable>"}), "showMoving".
  void ReadFields(engine::GraphFields& fields) override;

  engine::BBParameter<engine::Ref<engine::GameObject>> lookTo;
  bool showMoving = true;

 protected:
  void OnExecute() override;
};

// Asks the scripts whether the boss is in the scene ("EVENT_CHECK_BOSS_IN_SCENCE" with the task);
// the handler sets bossInScene during the call.
class PhoneChatBossCheckTask : public engine::ConditionTask {
 public:
  static constexpr const char* kTypeName = "PhoneChatBossCheckTask";
  const char* typeName() const override { return kTypeName; }
  std::string info() const override;
  // "uid", "bossId", "bossInScene".
  void ReadFields(engine::GraphFields& fields) override;

  // Through the blackboard of the check in progress when bound.
  int GetUidValue() const { return uid.Get(checking_); }
  int GetBossId() const { return bossId.Get(checking_); }
  bool GetBossInScene() const { return bossInScene.Get(checking_); }
  void SetBossInScene(bool value) { bossInScene.Set(checking_, value); }

  engine::BBParameter<int> uid;
  engine::BBParameter<int> bossId;
  engine::BBParameter<bool> bossInScene;

 protected:
  bool OnCheck(engine::Transform* agent, engine::Blackboard* blackboard) override;

 private:
  engine::Blackboard* checking_ = nullptr;
};

// Registers the phone-chat node and task kinds with the runner (engine/dialogue/dialogue_types.h).
void RegisterPhoneChatDialogueTypes();
