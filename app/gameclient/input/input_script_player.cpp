// Input script playback on the engine's input stage.
#include "app/gameclient/input/input_script_player.h"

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

void InputScriptPlayer::RunFrame() {
  const std::uint64_t frame = engine_.time().frameCount;
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    // Taken off the list before it runs: an action that throws is never run again.
    const InputEvent& event = events_[next_++];
    event.action->Apply(frame);
  }
  RunWaiting(frame);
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
      event.action->Apply(frame);
    } else {
      engine::LogError("input: events[{0}]: {1} was not active by frame {2}; the event is dropped", event.index,
                       event.when_active, event.timeout);
    }
  }
}

}  // namespace gameclient
