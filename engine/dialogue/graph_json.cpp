/*
 * Turns graph text into a ready DialogueTree, or into a status carrying the first fault. The JSON
 * is parsed first; then the nodes are created in list order, the connections are made between
 * them, and the start index and blackboard variables are filled in. The helpers report faults by
 * throwing GraphFormatError, which the entry point catches, so the checks need no error returns on
 * the way up.
 */
#include "engine/dialogue/graph_json.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/json_parse.h"
#include "engine/dialogue/dialogue_types.h"
#include "engine/dialogue/graph_fields.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw GraphFormatError(what); }

// Expects an object, which PlainValue has checked. "value" is demanded up front because Read skips
// a missing field and would silently leave the zero default.
BlackboardValue TypedValue(const std::string& name, const rapidjson::Value& entry) {
  const std::string where = "blackboard variable '" + name + "'";
  if (!entry.HasMember("type") || !entry["type"].IsString() || !entry.HasMember("value")) {
    Fail(where + ": a typed value needs \"type\" and \"value\"");
  }
  const std::string type = entry["type"].GetString();
  GraphFields fields(entry, where);
  if (type == "bool") {
    bool v = false;
    fields.Read("value", v);
    return v;
  }
  if (type == "int") {
    int v = 0;
    fields.Read("value", v);
    return v;
  }
  if (type == "float") {
    float v = 0;
    fields.Read("value", v);
    return v;
  }
  if (type == "string") {
    std::string v;
    fields.Read("value", v);
    return v;
  }
  if (type == "strings") {
    std::vector<std::string> v;
    fields.Read("value", v);
    return v;
  }
  if (type == "vector3") {
    const rapidjson::Value& v = entry["value"];
    // Bounds each number to the float range, so the narrowing below is defined. It indexes v, so
    // it may run only after the array and size checks, which the order of the || terms ensures.
    auto component = [&v](rapidjson::SizeType i) {
      return v[i].IsNumber() && std::fabs(v[i].GetDouble()) <= std::numeric_limits<float>::max();
    };
    if (!v.IsArray() || v.Size() != 3 || !component(0) || !component(1) || !component(2)) {
      Fail(where + ": a vector3 is [x, y, z] of numbers");
    }
    return Vector3(v[0].GetFloat(), v[1].GetFloat(), v[2].GetFloat());
  }
  Fail(where + ": unknown type \"" + type + "\"");
}

BlackboardValue PlainValue(const std::string& name, const rapidjson::Value& value) {
  // The order decides the type: 3 is an int, while 1.5 and 3000000000 fail IsInt and become floats
  // further down. A whole number meant as a float needs the typed form, such as {"type": "float",
  // "value": 1}.
  if (value.IsBool()) return value.GetBool();
  if (value.IsInt()) return value.GetInt();
  if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
  if (value.IsObject()) return TypedValue(name, value);
  // Other numbers and lists of strings read as a typed value's "value" would.
  rapidjson::Document wrapper(rapidjson::kObjectType);
  // GraphFields reads named members, so the bare value is put under "value" in a temporary object.
  // It is a deep copy because AddMember moves from its argument and the source is const.
  rapidjson::Value copy(value, wrapper.GetAllocator());
  wrapper.AddMember("value", copy, wrapper.GetAllocator());
  GraphFields wrapped(wrapper, "blackboard variable '" + name + "'");
  if (value.IsNumber()) {
    float f = 0;
    wrapped.Read("value", f);
    return f;
  }
  if (value.IsArray()) {
    std::vector<std::string> list;
    wrapped.Read("value", list);
    return list;
  }
  Fail("blackboard variable '" + name + "': not a value a blackboard holds");
}

void ReadBlackboard(const rapidjson::Value& root, Blackboard& blackboard) {
  if (!root.HasMember("blackboard")) return;
  const rapidjson::Value& variables = root["blackboard"];
  if (!variables.IsObject()) Fail("\"blackboard\" must be an object");
  for (const auto& member : variables.GetObject()) {
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    blackboard.SetValue(name, PlainValue(name, member.value));
  }
}

std::shared_ptr<DTNode> ReadNode(const rapidjson::Value& value, int index) {
  const std::string where = "node " + std::to_string(index);
  if (!value.IsObject()) Fail(where + ": must be an object");
  if (!value.HasMember("type") || !value["type"].IsString()) Fail(where + ": needs a \"type\"");
  const std::string type = value["type"].GetString();
  auto node = DialogueTypes::CreateNode(type);
  if (!node) Fail(where + ": unknown node type \"" + type + "\"");
  GraphFields fields(value, where + " (" + type + ")");
  // Stays empty when the field is missing, which makes the node speak for the tree's agent.
  std::string actor;
  fields.Read("actor", actor);
  node->SetActorName(actor);
  node->ReadFields(fields);
  return node;
}

// Runs after all nodes are added, so "next" may point forward, back or at the node itself. Node i
// in the JSON is node i in the tree because ReadGraph adds them in list order.
void ReadConnections(const rapidjson::Value& nodes, DialogueTree& tree) {
  const int count = static_cast<int>(nodes.Size());
  for (int i = 0; i < count; ++i) {
    const rapidjson::Value& node = nodes[i];
    const DTNode& source = *tree.nodes()[i];
    const std::string where = "node " + std::to_string(i) + " (" + source.typeName() + ")";
    if (!node.HasMember("next")) continue;
    const rapidjson::Value& next = node["next"];
    if (!next.IsArray()) Fail(where + ": \"next\" must be a list of node indices");
    // A negative maximum means no limit. With a maximum of 1, "next": [1, 2] is rejected before
    // any connection of this node is made.
    if (source.maxOutConnections() >= 0 && static_cast<int>(next.Size()) > source.maxOutConnections()) {
      Fail(where + ": " + std::to_string(next.Size()) + " connections, at most " +
           std::to_string(source.maxOutConnections()) + " allowed");
    }
    for (const auto& target : next.GetArray()) {
      if (!target.IsInt() || target.GetInt() < 0 || target.GetInt() >= count) {
        Fail(where + ": \"next\" names no node of the graph");
      }
      tree.Connect(i, target.GetInt());
    }
  }
}

std::shared_ptr<DialogueTree> ReadGraph(const rapidjson::Value& root) {
  if (!root.IsObject()) Fail("a dialogue graph must be an object");
  auto tree = std::make_shared<DialogueTree>();
  if (root.HasMember("name")) {
    if (!root["name"].IsString()) Fail("\"name\" must be a string");
    tree->name = root["name"].GetString();
  }
  if (!root.HasMember("nodes") || !root["nodes"].IsArray() || root["nodes"].Empty()) {
    Fail("\"nodes\" must be a list of at least one node");
  }
  const rapidjson::Value& nodes = root["nodes"];
  for (rapidjson::SizeType i = 0; i < nodes.Size(); ++i) tree->AddNode(ReadNode(nodes[i], static_cast<int>(i)));
  ReadConnections(nodes, *tree);
  // Without "start" the tree keeps its default index 0, which exists because an empty node list
  // was refused above.
  if (root.HasMember("start")) {
    if (!root["start"].IsInt() || root["start"].GetInt() < 0 || root["start"].GetInt() >= static_cast<int>(nodes.Size())) {
      Fail("\"start\" names no node of the graph");
    }
    tree->SetStartIndex(root["start"].GetInt());
  }
  ReadBlackboard(root, *tree->blackboard());
  return tree;
}

}  // namespace

Result<std::shared_ptr<DialogueTree>> ParseDialogueGraph(std::string_view text) {
  // Must come before any node is read, since kinds are looked up by name.
  RegisterEngineDialogueTypes();
  rapidjson::Document document;
  if (Status parsed = ParseJson(text, document); !parsed) return parsed;
  // Covers format errors from the nodes' and tasks' own ReadFields too; the partly built tree is
  // dropped. Other exceptions pass through to the caller.
  try {
    return ReadGraph(document);
  } catch (const GraphFormatError& e) {
    return Status(StatusCode::invalid_data, std::string("dialogue graph: ") + e.what());
  }
}

}  // namespace engine
