// Tasks a dialogue node runs: conditions, checked once, and actions, which run over frames until
// they end themselves with success or failure.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/dialogue/blackboard.h"

namespace engine {

class GraphFields;

class DialogueTask {
 public:
  virtual ~DialogueTask() = default;
  // The registered kind name the graph format uses.
  virtual const char* typeName() const = 0;
  // One line describing what the task does, for tools and logs.
  virtual std::string info() const { return typeName(); }
  // Reads the task's own fields from the graph (graph_fields.h).
  virtual void ReadFields(GraphFields&) {}
};

class ConditionTask : public DialogueTask, public std::enable_shared_from_this<ConditionTask> {
 public:
  // Checks the condition once for agent (its actor's transform; may be null) against blackboard.
  bool CheckOnce(Transform* agent, Blackboard* blackboard);

 protected:
  virtual bool OnCheck(Transform* agent, Blackboard* blackboard) = 0;
};

class ActionTask : public DialogueTask, public std::enable_shared_from_this<ActionTask> {
 public:
  // Starts the action: elapsed time 0, then OnExecute (which may end it at once). onEnd runs once,
  // with the result, when the action ends.
  void Execute(Transform* agent, Blackboard* blackboard, std::function<void(bool)> onEnd);
  // One frame of a running action: elapsed time grows by dt, then OnUpdate.
  void Update(float dt);
  // Ends a running action; nothing when it is not running.
  void EndAction(bool success);

  bool isRunning() const { return running_; }
  float elapsedTime() const { return elapsed_; }

 protected:
  virtual void OnExecute() {}
  virtual void OnUpdate() {}

  Transform* agent() const { return agent_.get(); }
  Blackboard* blackboard() const { return blackboard_; }

 private:
  Ref<Transform> agent_;
  Blackboard* blackboard_ = nullptr;
  std::function<void(bool)> on_end_;
  float elapsed_ = 0;
  bool running_ = false;
};

}  // namespace engine
