/*
 * Builds the node graph and runs it one current node at a time. StartGraph and Continue both go
 * through Enter, which hands the next node to a single loop in RunPending; the loop goes on until
 * a node waits or the tree stops. Between those runs, the runner's Update drives the waiting node.
 * Handlers and nodes may stop or restart the tree from inside these calls, so state is settled
 * before events are sent and checked again afterwards.
 */
#include "engine/dialogue/dialogue_tree.h"

#include "engine/core/format.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_runner.h"

namespace engine {

DTNode& DialogueTree::AddNode(std::shared_ptr<DTNode> node) {
  node->graph_ = this;
  node->index_ = static_cast<int>(nodes_.size());
  return *nodes_.emplace_back(std::move(node));
}

void DialogueTree::Connect(int from, int to) {
  DTNode* source = nodes_.at(from).get();
  DTNode* target = nodes_.at(to).get();
  // Call order matters: the position in out_ is the index Continue takes.
  source->out_.push_back(target);
  target->in_.push_back(source);
}

void DialogueTree::SetBlackboard(std::shared_ptr<Blackboard> blackboard) {
  blackboard_ = blackboard ? std::move(blackboard) : std::make_shared<Blackboard>();
}

GameObject* DialogueTree::GetActor(const std::string& actorName) const {
  auto it = actors_.find(actorName);
  return it == actors_.end() ? nullptr : it->second.get();
}

void DialogueTree::StartGraph(GameObject* agent) {
  // A restart ends the earlier run first, so its finished event comes before the new started
  // event.
  if (running_) Stop(false);
  agent_ = agent;
  running_ = true;
  paused_ = false;
  for (auto& node : nodes_) node->SetStatus(NodeStatus::Resting);
  DialogueRunner::Current().Add(shared_from_this());
  DialogueEvents::Current().OnDialogueStarted.Invoke(shared_from_this());
  if (!running_) return;  // a started handler stopped it
  if (start_index_ < 0 || start_index_ >= static_cast<int>(nodes_.size())) {
    LogExecutionError(Format("the dialogue tree has no start node {0}", start_index_));
    Stop(false);
    return;
  }
  Enter(nodes_[start_index_].get());
}

void DialogueTree::Continue(int index) {
  if (!running_ || !current_) return;
  const auto& out = current_->outConnections();
  // Running off the end is a normal finish: Continue(0) on a node with no connections stops the
  // tree with success.
  if (index < 0 || index >= static_cast<int>(out.size())) {
    Stop(true);
    return;
  }
  Enter(out[index]);
}

void DialogueTree::Enter(DTNode* node) {
  pending_ = node;
  // When a node continues the tree from its own Execute, the loop is already running and picks up
  // the pending node after that node returns. A chain of instant nodes therefore does not deepen
  // the call stack.
  if (!entering_) RunPending();
}

void DialogueTree::RunPending() {
  entering_ = true;
  // Kept alive while its nodes run: a handler may drop the last other reference to the tree.
  auto self = shared_from_this();
  int steps = 0;
  while (pending_ && running_) {
    // Nodes that lead back to each other without waiting would otherwise hang the frame. The count
    // starts again with each run of the loop.
    if (++steps > kMaxInstantSteps) {
      LogExecutionError(Format("the dialogue tree ran {0} nodes without waiting; stopped", kMaxInstantSteps));
      pending_ = nullptr;
      // Cleared before Stop, so that a finished handler that restarts the tree gets a loop of its
      // own; this one is about to return.
      entering_ = false;
      Stop(false);
      return;
    }
    DTNode* node = pending_;
    pending_ = nullptr;
    current_ = node;
    NodeStatus status = node->Execute(agent_.get(), blackboard_.get());
    // A node that neither waits nor continued the tree ends the run.
    if (!pending_ && running_ && current_ == node && status != NodeStatus::Running &&
        node->status() != NodeStatus::Running) {
      Stop(status == NodeStatus::Success);
    }
  }
  pending_ = nullptr;
  entering_ = false;
}

void DialogueTree::Stop(bool success) {
  if (!running_) return;
  // All run state is cleared before the event, so a handler's Stop does nothing and its StartGraph
  // begins afresh.
  running_ = false;
  paused_ = false;
  pending_ = nullptr;
  current_ = nullptr;
  last_result_ = success;
  // Taken before Remove, since the runner may hold the last reference to the tree.
  auto self = shared_from_this();
  DialogueRunner::Current().Remove(this);
  DialogueEvents::Current().OnDialogueFinished.Invoke(self);
}

void DialogueTree::Pause() {
  if (!running_ || paused_) return;
  paused_ = true;
  DialogueEvents::Current().OnDialoguePaused.Invoke(shared_from_this());
}

void DialogueTree::Resume() { paused_ = false; }

void DialogueTree::Update(float dt) {
  if (!running_ || paused_ || !current_) return;
  if (current_->status() == NodeStatus::Running) current_->Update(dt);
}

}  // namespace engine
