/*
 * Ties a game object to one dialogue graph and runs that graph with the object as its agent. Graph
 * text, whether passed in or written back out of a template's fields, goes through the parser and
 * then SetGraph, so a running tree is stopped before another takes its place. Starting, stopping
 * and pausing are forwarded to the tree.
 */
#include "engine/dialogue/dialogue_tree_controller.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/dialogue/graph_json.h"

namespace engine {

void DialogueTreeController::SetGraph(std::shared_ptr<DialogueTree> graph) {
  StopDialogue();
  // Assigned after the stop, because StopDialogue reaches the old tree through graph_.
  graph_ = std::move(graph);
}

bool DialogueTreeController::LoadGraph(std::string_view text) {
  auto parsed = ParseDialogueGraph(text);
  if (!parsed) {
    LogError("DialogueTreeController {0}: {1}", gameObject() ? gameObject()->name() : std::string(),
             parsed.status().message());
    return false;
  }
  SetGraph(*parsed);
  return true;
}

void DialogueTreeController::StartDialogue() {
  if (!graph_) {
    LogError("DialogueTreeController {0}: no dialogue graph to start", gameObject() ? gameObject()->name() : std::string());
    return;
  }
  graph_->StartGraph(gameObject());
}

void DialogueTreeController::StopDialogue() {
  if (graph_) graph_->Stop(false);
}

void DialogueTreeController::PauseDialogue() {
  if (graph_) graph_->Pause();
}

void DialogueTreeController::ReadFields(const FieldReader& fields) {
  const rapidjson::Value* raw = fields.raw();
  if (!raw || !raw->IsObject() || !raw->HasMember("graph")) return;
  // The graph reader takes text: the inline graph is written back out once, at load.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  (*raw)["graph"].Accept(writer);
  LoadGraph(std::string_view(buffer.GetString(), buffer.GetSize()));
}

}  // namespace engine
