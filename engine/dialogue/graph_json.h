// Dialogue graphs as JSON content (the format is documented in README, "Dialogue graphs"):
//
//   { "name": "Chat", "start": 0,
//     "blackboard": { "playerName": "Ann", "gold": 3, "ratio": {"type": "float", "value": 1} },
//     "nodes": [ { "type": "StatementNode", "actor": "Mia", "statement": {"text": "Hi [playerName]"},
//                  "next": [1] }, ... ] }
//
// A node's "next" lists the indices of its outgoing connections in order; its other members are the
// fields of its registered kind (graph_fields.h). Blackboard values: true/false, whole numbers (int),
// other numbers (float), strings, lists of strings, or {"type": <kind>, "value": ...} for the kinds
// "bool", "int", "float", "string", "strings", "vector3" ([x, y, z]).
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/status.h"
#include "engine/dialogue/dialogue_tree.h"

namespace engine {

// The graph, or invalid_data with the first fault ("node 2 (StatementNode): field 'text' must be a
// string").
Result<std::shared_ptr<DialogueTree>> ParseDialogueGraph(std::string_view text);

}  // namespace engine
