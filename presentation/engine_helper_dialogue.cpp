// EngineHelper's dialogue-tree hooks and blackboard access, over the engine's dialogue runner.
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/dialogue_tree_controller.h"
#include "presentation/engine_helper.h"

namespace Common::Utils {

namespace {

// Gives callers control of the dialogue runner's events and access to blackboard variables. The
// five hook setters differ only in the event they hand to ReplaceHook, which leaves that event
// with at most one listener, so the latest call for an event wins. The blackboard operations and
// StartDialogueTree check their object and then forward to it.
template <typename... Args>
void ReplaceHook(engine::Event<Args...>& event, std::function<void(Args...)> cb, bool del) {
  // Must come before the add, since clearing afterwards would remove cb as well.
  event.RemoveAllListeners();
  // An empty std::function throws std::bad_function_call when invoked, so it is never added.
  if (!del && cb) event.AddListener(std::move(cb));
}

}  // namespace

// The events object is looked up on each call, so the hook goes to the one that is current at that
// moment.
void EngineHelper::OnDialogueStarted(DialogueTreeHook cb, bool del) {
  ReplaceHook(engine::DialogueEvents::Current().OnDialogueStarted, std::move(cb), del);
}
void EngineHelper::OnDialoguePaused(DialogueTreeHook cb, bool del) {
  ReplaceHook(engine::DialogueEvents::Current().OnDialoguePaused, std::move(cb), del);
}
void EngineHelper::OnDialogueFinished(DialogueTreeHook cb, bool del) {
  ReplaceHook(engine::DialogueEvents::Current().OnDialogueFinished, std::move(cb), del);
}
void EngineHelper::OnSubtitlesRequest(std::function<void(std::shared_ptr<engine::SubtitlesRequestInfo>)> cb,
                                      bool del) {
  ReplaceHook(engine::DialogueEvents::Current().OnSubtitlesRequest, std::move(cb), del);
}
void EngineHelper::OnMultipleChoiceRequest(
    std::function<void(std::shared_ptr<engine::MultipleChoiceRequestInfo>)> cb, bool del) {
  ReplaceHook(engine::DialogueEvents::Current().OnMultipleChoiceRequest, std::move(cb), del);
}

void EngineHelper::SetDTBlockboard(engine::DialogueTree* tree, const std::string& name,
                                   engine::BlackboardValue value) {
  // A tree without a blackboard passes null on, which SetGraphBlackboardValue ignores.
  if (tree) SetGraphBlackboardValue(tree->blackboard().get(), name, std::move(value));
}

void EngineHelper::SetGraphBlackboardValue(engine::Blackboard* blackboard, const std::string& name,
                                           engine::BlackboardValue value) {
  if (blackboard) blackboard->SetValue(name, std::move(value));
}

std::shared_ptr<engine::Variable> EngineHelper::GetGraphBloackboardValue(const engine::Blackboard* blackboard,
                                                                        const std::string& name) {
  // Null covers both a missing blackboard and, from GetVariable, an unknown name, so callers
  // cannot tell the two apart.
  return blackboard ? blackboard->GetVariable(name) : nullptr;
}

void EngineHelper::StartDialogueTree(engine::DialogueTreeController* controller) {
  // Live turns away a destroyed controller as well as a null one.
  if (Live(controller)) controller->StartDialogue();
}

}  // namespace Common::Utils
