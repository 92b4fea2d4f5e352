/*
 * Passes requests to the current engine's event handlers and wraps callbacks so that they run
 * once.
 */
#include "engine/dialogue/dialogue_events.h"

#include "engine/core/engine.h"

namespace engine {

DialogueEvents& DialogueEvents::Current() { return Engine::Current().services().Get<DialogueEvents>(); }

void RequestSubtitles(std::shared_ptr<SubtitlesRequestInfo> request) {
  DialogueEvents::Current().OnSubtitlesRequest.Invoke(std::move(request));
}

void RequestMultipleChoices(std::shared_ptr<MultipleChoiceRequestInfo> request) {
  DialogueEvents::Current().OnMultipleChoiceRequest.Invoke(std::move(request));
}

std::function<void()> OnceOnly(std::function<void()> fn) {
  // Shared by every copy of the returned function, so a call through one copy uses up the others.
  // It is set before fn runs, so a call made from inside fn does nothing.
  auto done = std::make_shared<bool>(false);
  return [fn = std::move(fn), done] {
    if (*done) return;
    *done = true;
    if (fn) fn();
  };
}

std::function<void(int)> OnceOnly(std::function<void(int)> fn) {
  auto done = std::make_shared<bool>(false);
  return [fn = std::move(fn), done](int index) {
    if (*done) return;
    *done = true;
    if (fn) fn(index);
  };
}

}  // namespace engine
