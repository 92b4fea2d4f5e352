// DialogueTreeController: the component that holds a dialogue graph and starts it, with its own
// object as the tree's agent. In an object template its "graph" field holds the graph inline (the
// JSON of graph_json.h); scripts and code may also hand it graph text (LoadGraph) or a tree.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/dialogue/dialogue_tree.h"

namespace engine {

class DialogueTreeController : public Component {
  ENGINE_COMPONENT("DialogueTreeController")

 public:
  const std::shared_ptr<DialogueTree>& graph() const { return graph_; }
  // Replaces the graph (a running one is stopped first).
  void SetGraph(std::shared_ptr<DialogueTree> graph);
  // Parses graph text into the graph; a fault is logged and the graph kept as it was (false).
  bool LoadGraph(std::string_view text);

  // Starts the graph for this object; logged and nothing when there is none.
  void StartDialogue();
  void StopDialogue();
  void PauseDialogue();
  bool isRunning() const { return graph_ && graph_->isRunning(); }

  void ReadFields(const FieldReader& fields) override;

 protected:
  void OnDestroy() override { StopDialogue(); }

 private:
  std::shared_ptr<DialogueTree> graph_;
};

}  // namespace engine
