// EngineHelper's dialogue-tree rows as scripts call them.
#include "engine/dialogue/blackboard_script_value.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/dialogue_tree_controller.h"
#include "engine/lua/shared_object.h"
#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

// Adds the dialogue operations to the shared EngineHelper class builder. The hooks, the variable
// lookup and StartDialogueTree are bound straight to their EngineHelper functions. The two
// blackboard setters go through lambdas instead, because a script supplies a LuaValue where
// EngineHelper expects a BlackboardValue.
void AddEngineHelperDialogueMembers(EngineHelperClass& helper) {
  using engine::lua::LuaValue;
  // The five hook rows take (cb, del). Passing a second cb for the same event replaces the first,
  // and del true clears the event even when a cb is given. The quoted names are what scripts call,
  // so a respelling here breaks those scripts even if the C++ function keeps its name.
  helper.Static("OnDialogueStarted", &EngineHelper::OnDialogueStarted)
      .Doc("the dialogue-started event becomes exactly cb(tree), replacing every handler; del true clears it")
      .Static("OnDialoguePaused", &EngineHelper::OnDialoguePaused)
      .Doc("the same for the dialogue-paused event")
      .Static("OnDialogueFinished", &EngineHelper::OnDialogueFinished)
      .Doc("the same for the dialogue-finished event")
      .Static("OnSubtitlesRequest", &EngineHelper::OnSubtitlesRequest)
      .Doc("the same for subtitles requests: cb(engine.SubtitlesRequestInfo)")
      .Static("OnMultipleChoiceRequest", &EngineHelper::OnMultipleChoiceRequest)
      .Doc("the same for multiple-choice requests: cb(engine.MultipleChoiceRequestInfo)")
      .Static("SetDTBlockboard",
              [](engine::DialogueTree* tree, const std::string& name, LuaValue value) {
                // The value is converted before the tree is tested for null, so the conversion
                // runs even when the call then sets nothing.
                EngineHelper::SetDTBlockboard(tree, name, engine::BlackboardValueFromScript(value));
              })
      .Doc("sets a variable of the tree's blackboard (added when missing); nil tree: nothing")
      .Static("SetGraphBlackboardValue",
              [](engine::Blackboard* blackboard, const std::string& name, LuaValue value) {
                // Uses the same conversion as SetDTBlockboard, so a script value is stored alike
                // whether it is set through the tree or directly on its blackboard.
                EngineHelper::SetGraphBlackboardValue(blackboard, name, engine::BlackboardValueFromScript(value));
              })
      .Doc("sets a variable of the blackboard (added when missing); nil blackboard: nothing")
      .Static("GetGraphBloackboardValue", &EngineHelper::GetGraphBloackboardValue)
      .Doc("the blackboard's variable of that name (engine.Variable: name, value, kind), or nil")
      .Static("StartDialogueTree", &EngineHelper::StartDialogueTree)
      .Doc("starts the controller's (engine.DialogueTreeController) dialogue; nil: nothing");
}

}  // namespace Common::Utils
