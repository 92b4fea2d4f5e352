// Input script playback on the engine's input stage.
#include "app/gameclient/input_script_player.h"

#include "engine/core/engine.h"

namespace gameclient {

InputScriptPlayer::InputScriptPlayer(engine::Engine& engine, std::vector<InputEvent> events)
    : engine_(engine), events_(std::move(events)) {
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
}

}  // namespace gameclient
