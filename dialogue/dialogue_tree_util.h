// DialogueTreeUtil: registers the scripts' five dialogue callbacks with the runner's events.
#pragma once

#include <functional>
#include <memory>

#include "base/singleton.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree.h"

namespace Common::Utils {

class DialogueTreeUtil : public Common::Template::Singleton<DialogueTreeUtil> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.DialogueTreeUtil";
  using TreeCallback = std::function<void(std::shared_ptr<engine::DialogueTree>)>;
  using SubtitlesCallback = std::function<void(std::shared_ptr<engine::SubtitlesRequestInfo>)>;
  using ChoiceCallback = std::function<void(std::shared_ptr<engine::MultipleChoiceRequestInfo>)>;

  // Adds each callback (empty ones skipped) to the event of the same name; never replaces, so a
  // second call registers every callback again.
  static void InitDialogueTree(TreeCallback OnDialogueStarted, TreeCallback OnDialoguePaused,
                               TreeCallback OnDialogueFinished, SubtitlesCallback OnSubtitlesRequest,
                               ChoiceCallback OnMultipleChoiceRequest);
};

}  // namespace Common::Utils
