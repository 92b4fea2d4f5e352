// DialogueTree: a graph of dialogue nodes with its blackboard and actors, and the running of it.
//
// Running: StartGraph enters the start node. A node continues the tree at one of its outgoing
// connections (Continue), or stops it (Stop). Continuing past the node's connections (a node with
// none, the usual end of a branch) finishes the tree with success; a node answering Error or Failure
// without continuing stops it with failure. Nodes that continue while executing are entered one after
// the other, not nested, so long chains of instant nodes use no stack; a chain of more than
// kMaxInstantSteps nodes without a wait (a loop in the graph) is stopped with failure.
//
// While a tree runs, the current engine's DialogueRunner advances it every frame (dialogue_runner.h).
// A tree is always owned by a std::shared_ptr (ParseDialogueGraph makes it so): running it hands
// itself to the runner and to the event handlers.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/dialogue/blackboard.h"
#include "engine/dialogue/dt_node.h"

namespace engine {

class DialogueTree : public std::enable_shared_from_this<DialogueTree> {
 public:
  static constexpr int kMaxInstantSteps = 10000;

  DialogueTree() : blackboard_(std::make_shared<Blackboard>()) {}

  std::string name;

  // ---- The graph ----
  // Adds a node at the end; its index is its position.
  DTNode& AddNode(std::shared_ptr<DTNode> node);
  // Adds an outgoing connection from node `from` to node `to` (after from's earlier ones).
  void Connect(int from, int to);
  const std::vector<std::shared_ptr<DTNode>>& nodes() const { return nodes_; }
  int startIndex() const { return start_index_; }
  void SetStartIndex(int index) { start_index_ = index; }

  const std::shared_ptr<Blackboard>& blackboard() const { return blackboard_; }
  void SetBlackboard(std::shared_ptr<Blackboard> blackboard);

  // Actors by name; a destroyed one reads as none.
  void SetActor(const std::string& actorName, GameObject* actor) { actors_[actorName] = actor; }
  GameObject* GetActor(const std::string& actorName) const;

  // ---- Running ----
  // Starts at the start node for agent (the object speaking for nodes without an actor). A running
  // tree is stopped first. Fires the started event.
  void StartGraph(GameObject* agent);
  // Continues at the current node's outgoing connection index.
  void Continue(int index = 0);
  // Ends the run; fires the finished event. Nothing when it is not running.
  void Stop(bool success = true);
  // Holds the run (its tasks stop advancing) and fires the paused event; Resume lets it go on.
  void Pause();
  void Resume();
  // One frame: the current node's running task advances by dt.
  void Update(float dt);

  bool isRunning() const { return running_; }
  bool isPaused() const { return paused_; }
  // The result of the last finished run; none before one finishes.
  std::optional<bool> lastResult() const { return last_result_; }
  DTNode* currentNode() const { return current_; }
  GameObject* agent() const { return agent_.get(); }

 private:
  void Enter(DTNode* node);
  void RunPending();

  std::vector<std::shared_ptr<DTNode>> nodes_;
  int start_index_ = 0;
  std::shared_ptr<Blackboard> blackboard_;
  std::map<std::string, Ref<GameObject>> actors_;

  Ref<GameObject> agent_;
  DTNode* current_ = nullptr;
  DTNode* pending_ = nullptr;  // entered by RunPending once the node that continued returns
  bool entering_ = false;
  bool running_ = false;
  bool paused_ = false;
  std::optional<bool> last_result_;
};

}  // namespace engine
