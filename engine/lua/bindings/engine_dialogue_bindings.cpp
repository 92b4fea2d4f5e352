// Script surface of the dialogue-tree runner: engine.DialogueTree, Blackboard, Variable, Statement,
// DTNode, the two requests and engine.DialogueTreeController.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/dialogue/blackboard_script_value.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/dialogue_tree_controller.h"
#include "engine/dialogue/graph_json.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"

namespace engine::lua::bindings {

namespace {

// The table is indexed by the enum's numeric value, so its order has to match the declaration
// order of NodeStatus: a value of 2 reads "Success". A status added to the enum needs a name at
// the same place here, because an index past the fifth entry would read outside the array. Scripts
// receive these exact strings from DTNode's status getter, so changing one changes what their
// comparisons match.
const char* StatusName(NodeStatus status) {
  static constexpr const char* kNames[] = {"Resting", "Running", "Success", "Failure", "Error"};
  return kNames[static_cast<int>(status)];
}

// Bound to scripts as DialogueTree.Parse. A parse failure becomes a log entry and a null pointer
// instead of an exception, so the calling script goes on running and has to test the result for
// nil before using it.
std::shared_ptr<DialogueTree> ParseGraph(const std::string& text) {
  auto parsed = ParseDialogueGraph(text);
  if (!parsed) {
    LogError(parsed.status().message());
    return nullptr;
  }
  // Only reached once the test above has shown that the result holds a tree; the failure branch
  // has to return first, since there is then nothing to dereference.
  return *parsed;
}

// Both classes pass values through the same two conversions, BlackboardValueToScript for reads and
// BlackboardValueFromScript for writes. A new kind of blackboard value therefore has to be handled
// in that pair, not in the individual members bound here.
void RegisterBlackboard(Registry& registry) {
  // Name and kind have getters only, so a script can change a variable's value but cannot rename
  // it. The kind is worked out from the current value on each read, so it cannot lag behind a
  // write. Writes go through SetValue, which keeps the numeric conversion in the variable itself
  // and out of this binding.
  registry.Class<Variable>("engine.Variable")
      .Getter("name", &Variable::name)
      .Doc("the variable's name")
      .Property("value", [](const Variable& v) { return BlackboardValueToScript(v.value()); },
                [](Variable& v, LuaValue value) { v.SetValue(BlackboardValueFromScript(value)); })
      .Doc("its value (bool, number, string, list of strings, engine.Vector3 or scene object); set converts "
           "numbers to an int or float variable's kind")
      .Getter("kind", [](const Variable& v) { return std::string(BlackboardKindName(v.value())); })
      .Doc("\"bool\", \"int\", \"float\", \"string\", \"strings\", \"vector3\", \"object\" or \"none\"");
  registry.Class<Blackboard>("engine.Blackboard")
      .Method("GetVariable", &Blackboard::GetVariable)
      .Doc("the variable of that name (engine.Variable), or nil")
      .Method("GetValue",
              [](const Blackboard& b, const std::string& name) {
                // The lookup is done once and its result kept, so the test and the read below
                // concern the same variable. An unknown name gives a null result here and raises
                // no error.
                auto variable = b.GetVariable(name);
                // The explicit LuaValue() gives both branches of the conditional one type and
                // reaches the script as nil. GetVariable is the call to use when a script has to
                // know whether the name itself exists.
                return variable ? BlackboardValueToScript(variable->value()) : LuaValue();
              })
      .Doc("the variable's value, or nil")
      .Method("SetValue", [](Blackboard& b, const std::string& name,
                             LuaValue value) { return b.SetValue(name, BlackboardValueFromScript(value)); })
      .Doc("sets the variable (added when missing) and returns it");
}

void RegisterStatementAndNode(Registry& registry) {
  // The three properties are bound straight to the fields, so a script's write changes this
  // Statement object at once with no setter in between. Whoever else holds the same object sees
  // the new text, audio key or meta string.
  registry.Class<Statement>("engine.Statement")
      .Property("text", &Statement::text)
      .Doc("the line's text (bracketed blackboard variables already replaced in a request's copy)")
      .Property("audio", &Statement::audio)
      .Doc("content key of the line's audio clip; \"\" for none")
      .Property("meta", &Statement::meta)
      .Doc("free text for the presentation");
  // Everything here is a getter: scripts can observe a node but cannot move it to another status.
  // The lambdas build std::string values, so the text handed to the script does not depend on the
  // node's own storage, and the status goes through StatusName to become a readable word.
  registry.Class<DTNode>("engine.DTNode")
      .Getter("typeName", [](const DTNode& n) { return std::string(n.typeName()); })
      .Doc("the node's registered kind")
      .Getter("index", &DTNode::index)
      .Doc("its position in the graph's node list (from 0)")
      .Getter("status", [](const DTNode& n) { return std::string(StatusName(n.status())); })
      .Doc("\"Resting\", \"Running\", \"Success\", \"Failure\" or \"Error\"")
      .Getter("finalActor", &DTNode::finalActor)
      .Doc("the scene object the node speaks for: its actor, else the tree's agent");
}

void RegisterRequests(Registry& registry) {
  // The request carries both the line to show and the callable that lets the tree go on, so a
  // presentation script needs nothing but this object. The actor is fetched from its handle on
  // each read, which means that a script sees the handle's present state and not the one at the
  // time of the request.
  registry.Class<SubtitlesRequestInfo>("engine.SubtitlesRequestInfo")
      .Getter("actor", [](const SubtitlesRequestInfo& r) { return r.actor.get(); })
      .Doc("the speaking scene object, or nil")
      .Getter("statement", [](const SubtitlesRequestInfo& r) { return r.statement; })
      .Doc("the line to show (engine.Statement or a framework statement)")
      .Method("Continue", [](const SubtitlesRequestInfo& r) {
        // Continue is a callable field that can be empty, and the test turns a call on such a
        // request into a no-op. The wrapper takes the request as const and records nothing, so any
        // limit to one effective call has to come from the callable itself.
        if (r.Continue) r.Continue();
      })
      .Doc("the line is done: the tree goes on (once; later calls do nothing)");
  // Each option pairs a statement with its own index, and the two list getters split these pairs
  // while walking the options in the same order. With options (A, 0) and (C, 3), statements is {A,
  // C} and indices is {0, 3}, so choosing C means SelectOption(3). A script must pass the entry
  // from indices and not the position in the list.
  registry.Class<MultipleChoiceRequestInfo>("engine.MultipleChoiceRequestInfo")
      .Getter("actor", [](const MultipleChoiceRequestInfo& r) { return r.actor.get(); })
      .Doc("the scene object offering the choices, or nil")
      .Getter("statements",
              [](const MultipleChoiceRequestInfo& r) {
                // A new list is built on every read, so adding or removing entries in it leaves
                // the request's options as they were. The statements themselves are shared, not
                // copied, so editing one does show in the request. A script that loops over the
                // choices does better to read the getter once.
                std::vector<std::shared_ptr<Statement>> list;
                for (const auto& [statement, index] : r.options) list.push_back(statement);
                return list;
              })
      .Doc("the choices' statements, in order")
      .Getter("indices",
              [](const MultipleChoiceRequestInfo& r) {
                // The stored index is collected, not a running count, because the numbers can have
                // gaps. The loop has to keep the same order as the one for statements, or the two
                // lists would no longer line up.
                std::vector<int> list;
                for (const auto& [statement, index] : r.options) list.push_back(index);
                return list;
              })
      .Doc("the index SelectOption takes for each of statements, in the same order")
      .Getter("availableTime", [](const MultipleChoiceRequestInfo& r) { return r.availableTime; })
      .Doc("seconds the choice may take (0: no limit); the presentation decides what it does")
      .Getter("showLastStatement", [](const MultipleChoiceRequestInfo& r) { return r.showLastStatement; })
      .Doc("true when the line before the choice is still to be shown with it")
      .Method("SelectOption", [](const MultipleChoiceRequestInfo& r, int index) {
        // The index is handed on exactly as the script gave it, with no translation from a list
        // position. An empty callable makes the call do nothing, as with Continue above.
        if (r.SelectOption) r.SelectOption(index);
      })
      .Doc("the player chose the option of that index (once; later calls do nothing)");
}

void RegisterTree(Registry& registry) {
  // Optional arguments arrive as empty optionals when a script leaves them out, and value_or
  // supplies the default: Continue() takes connection 0 and Stop() reports success. The
  // currentNode getter turns the tree's plain pointer into a shared one, so a script can keep the
  // node beyond the call; this requires nodes to be owned by a shared_ptr, since shared_from_this
  // throws otherwise. The null test comes first because there may be no current node.
  registry.Class<DialogueTree>("engine.DialogueTree")
      .Static("Parse", &ParseGraph)
      .Doc("a graph from JSON text (README, \"Dialogue graphs\"); nil with the fault logged")
      .Property("name", &DialogueTree::name)
      .Doc("the graph's name")
      .Getter("blackboard", &DialogueTree::blackboard)
      .Doc("the graph's variables (engine.Blackboard)")
      .Getter("isRunning", &DialogueTree::isRunning)
      .Doc("true from the start until it finishes or is stopped")
      .Getter("isPaused", &DialogueTree::isPaused)
      .Doc("true between Pause and Resume")
      .Getter("currentNode", [](const DialogueTree& t) { return t.currentNode() ? t.currentNode()->shared_from_this() : nullptr; })
      .Doc("the node the run is at (engine.DTNode), or nil")
      .Method("SetActorReference", &DialogueTree::SetActor)
      .Doc("names a scene object as the actor nodes refer to by that name")
      .Method("GetActorReference", &DialogueTree::GetActor)
      .Doc("the actor of that name, or nil")
      .Method("StartGraph", &DialogueTree::StartGraph)
      .Doc("starts at the start node with the object as agent (a running tree starts over)")
      .Method("Continue", [](DialogueTree& t, std::optional<int> index) { t.Continue(index.value_or(0)); })
      .Doc("continues at the current node's outgoing connection index (default 0); past the last: finished")
      .Method("Stop", [](DialogueTree& t, std::optional<bool> success) { t.Stop(success.value_or(true)); })
      .Doc("ends the run with success (default) or failure")
      .Method("Pause", &DialogueTree::Pause)
      .Doc("holds the run: tasks stop counting time")
      .Method("Resume", &DialogueTree::Resume)
      .Doc("lets a paused run go on");
}

void RegisterController(Registry& registry) {
  // This is separate from the script class below: it takes no script registry and makes the
  // component type known to the engine's own ComponentRegistry. Removing either registration
  // leaves the other in place, so both have to be kept together.
  engine::ComponentRegistry::Register<DialogueTreeController>();
  // Setting graph goes through SetGraph and not straight to a field, so replacing the tree can
  // first deal with a running one. Resume is bound on the tree and not here; a script holding only
  // the controller reaches it through the graph property.
  registry.Class<DialogueTreeController>("engine.DialogueTreeController")
      .Base<Component>()
      .Property("graph", &DialogueTreeController::graph, &DialogueTreeController::SetGraph)
      .Doc("the controller's engine.DialogueTree (set stops a running one)")
      .Method("LoadGraph", [](DialogueTreeController& c, const std::string& text) { return c.LoadGraph(text); })
      .Doc("parses graph JSON into graph; false with the fault logged (the graph stays)")
      .Method("StartDialogue", &DialogueTreeController::StartDialogue)
      .Doc("starts the graph with the controller's object as agent")
      .Method("StopDialogue", &DialogueTreeController::StopDialogue)
      .Doc("stops a running graph with failure")
      .Method("PauseDialogue", &DialogueTreeController::PauseDialogue)
      .Doc("pauses a running graph")
      .Getter("isRunning", &DialogueTreeController::isRunning)
      .Doc("true while its graph runs")
      .Getter("blackboard", [](const DialogueTreeController& c) {
        // A controller can be without a graph, so the pointer is tested before its blackboard is
        // read. Scripts should expect nil here until a graph has been set or loaded.
        return c.graph() ? c.graph()->blackboard() : nullptr;
      })
      .Doc("its graph's blackboard, or nil");
}

}  // namespace

// This is the one function here visible outside the anonymous namespace, so a new helper takes
// effect only when it is called from this list.
void RegisterEngineDialogueApi(Registry& registry) {
  RegisterBlackboard(registry);
  RegisterStatementAndNode(registry);
  RegisterRequests(registry);
  RegisterTree(registry);
  RegisterController(registry);
}

}  // namespace engine::lua::bindings
