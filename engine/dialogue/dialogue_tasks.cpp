/*
 * Runs conditions directly and takes actions from Execute through Update to EndAction, with
 * running_ guarding the last two.
 */
#include "engine/dialogue/dialogue_tasks.h"

namespace engine {

bool ConditionTask::CheckOnce(Transform* agent, Blackboard* blackboard) { return OnCheck(agent, blackboard); }

void ActionTask::Execute(Transform* agent, Blackboard* blackboard, std::function<void(bool)> onEnd) {
  agent_ = agent;
  // A plain pointer: the blackboard must outlive the running action.
  blackboard_ = blackboard;
  on_end_ = std::move(onEnd);
  elapsed_ = 0;
  // Set before OnExecute, or an EndAction made there would be ignored.
  running_ = true;
  OnExecute();
}

void ActionTask::Update(float dt) {
  if (!running_) return;
  elapsed_ += dt;
  OnUpdate();
}

void ActionTask::EndAction(bool success) {
  if (!running_) return;
  running_ = false;
  // Taken out first: the callback may start the action again.
  auto on_end = std::move(on_end_);
  on_end_ = nullptr;
  if (on_end) on_end(success);
}

}  // namespace engine
