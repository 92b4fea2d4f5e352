/*
 * Hands the script callbacks to the current dialogue event set, one listener per event. Callbacks
 * are taken by value and moved along, so the caller's own copies are unaffected.
 */
#include "dialogue/dialogue_tree_util.h"

namespace Common::Utils {

namespace {
template <typename Event, typename Callback>
void AddIfGiven(Event& event, Callback callback) {
  // Calling an empty std::function throws, so an omitted callback must not become a listener that
  // fails when the event fires.
  if (callback) event.AddListener(std::move(callback));
}
}  // namespace

void DialogueTreeUtil::InitDialogueTree(TreeCallback OnDialogueStarted, TreeCallback OnDialoguePaused,
                                        TreeCallback OnDialogueFinished, SubtitlesCallback OnSubtitlesRequest,
                                        ChoiceCallback OnMultipleChoiceRequest) {
  engine::DialogueEvents& events = engine::DialogueEvents::Current();
  AddIfGiven(events.OnDialogueStarted, std::move(OnDialogueStarted));
  AddIfGiven(events.OnDialoguePaused, std::move(OnDialoguePaused));
  AddIfGiven(events.OnDialogueFinished, std::move(OnDialogueFinished));
  AddIfGiven(events.OnSubtitlesRequest, std::move(OnSubtitlesRequest));
  AddIfGiven(events.OnMultipleChoiceRequest, std::move(OnMultipleChoiceRequest));
}

}  // namespace Common::Utils
