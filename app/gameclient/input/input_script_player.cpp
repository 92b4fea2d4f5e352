// Input script playback on the engine's input stage.
#include "app/gameclient/input/input_script_player.h"

#include <stdexcept>

#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace gameclient {

InputScriptPlayer::InputScriptPlayer(engine::Engine& engine, std::vector<InputEvent> events) : engine_(engine) {
  for (InputEvent& event : events) {
    if (event.frame == 0) {
      waiting_.push_back({std::move(event)});
    } else {
      events_.push_back(std::move(event));
    }
  }
  system_ = engine_.AddSystem(engine::FrameStage::Input, [this] { RunFrame(); });
}

InputScriptPlayer::~InputScriptPlayer() { engine_.RemoveSystem(system_); }

namespace {
// Runs one frame of an event; false when the engine's input refused a feed (logged).
template <typename Step>
bool RunStep(const InputEvent& event, std::uint64_t frame, Step step) {
  try {
    step();
    return true;
  } catch (const std::invalid_argument& refused) {
    engine::LogWarning("input: frame {0}: events[{1}]: {2}; the event is dropped", frame, event.index, refused.what());
    return false;
  }
}
}  // namespace

void InputScriptPlayer::RunFrame() {
  const std::uint64_t frame = engine_.time().frameCount;
  RunContinuing(frame);
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    // Taken off the list before it runs: an action that throws is never run again.
    const InputEvent& event = events_[next_++];
    Begin(event, frame);
  }
  RunWaiting(frame);
}

void InputScriptPlayer::Begin(const InputEvent& event, std::uint64_t frame) {
  const bool fed = RunStep(event, frame, [&] { event.action->Apply(frame); });
  if (fed && event.action->followingFrames() > 0) running_.push_back({event, frame});
}

void InputScriptPlayer::RunContinuing(std::uint64_t frame) {
  // Copied out first: an event that is done or refused leaves the list before the next one runs.
  std::vector<Running> running;
  running.swap(running_);
  for (Running& r : running) {
    const std::uint64_t n = frame - r.began;
    const bool fed = RunStep(r.event, frame, [&] { r.event.action->Continue(frame, n); });
    if (fed && n < r.event.action->followingFrames()) running_.push_back(std::move(r));
  }
}

void InputScriptPlayer::RunWaiting(std::uint64_t frame) {
  for (std::size_t i = 0; i < waiting_.size();) {
    Waiting& w = waiting_[i];
    if (w.due == 0 && FindActive(w.event.when_active)) w.due = frame + w.event.after;
    const bool run = w.due != 0 && w.due <= frame;
    const bool expired = w.due == 0 && w.event.timeout != 0 && frame >= w.event.timeout;
    if (!run && !expired) {
      ++i;
      continue;
    }
    // Taken off the list before it runs: an action that throws is never run again.
    const InputEvent event = std::move(w.event);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    if (run) {
      Begin(event, frame);
    } else {
      engine::LogError("input: events[{0}]: {1} was not active by frame {2}; the event is dropped", event.index,
                       event.when_active, event.timeout);
    }
  }
}

}  // namespace gameclient
