// The five dialogue events and the two requests the presentation answers.
//
// The events belong to the current engine (DialogueEvents::Current()): handlers added under one run
// never reach the next. Subtitles and multiple-choice requests are how a running tree asks the
// presentation to show a line or offer choices; the node waits until the request's callback is called.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/dialogue/statement.h"

namespace engine {

class DialogueTree;

struct SubtitlesRequestInfo {
  Ref<GameObject> actor;  // empty for lines no actor says (wait markers, awards)
  std::shared_ptr<Statement> statement;
  // The presentation calls it once the line is done; later calls do nothing.
  std::function<void()> Continue;
};

struct MultipleChoiceRequestInfo {
  Ref<GameObject> actor;
  // The statements to offer, each with the index the selection callback takes for it, in order.
  std::vector<std::pair<std::shared_ptr<Statement>, int>> options;
  float availableTime = 0;
  // The presentation calls it with the chosen index; later calls do nothing.
  std::function<void(int)> SelectOption;
  bool showLastStatement = false;
};

struct DialogueEvents {
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  // The current engine's events.
  static DialogueEvents& Current();

  Event<std::shared_ptr<DialogueTree>> OnDialogueStarted;
  Event<std::shared_ptr<DialogueTree>> OnDialoguePaused;
  Event<std::shared_ptr<DialogueTree>> OnDialogueFinished;
  Event<std::shared_ptr<SubtitlesRequestInfo>> OnSubtitlesRequest;
  Event<std::shared_ptr<MultipleChoiceRequestInfo>> OnMultipleChoiceRequest;
};

// Sends a request to the current engine's handlers.
void RequestSubtitles(std::shared_ptr<SubtitlesRequestInfo> request);
void RequestMultipleChoices(std::shared_ptr<MultipleChoiceRequestInfo> request);

// A callback that runs fn on its first call only: the presentation may answer a request twice.
std::function<void()> OnceOnly(std::function<void()> fn);
std::function<void(int)> OnceOnly(std::function<void(int)> fn);

}  // namespace engine
