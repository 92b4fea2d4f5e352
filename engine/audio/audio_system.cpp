// The per-engine mix: membership, the frame's share of output frames, gains, one-shot objects.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/attenuation.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Takes out each match and keeps the others in order, which matters for listeners_, where the
// earliest living entry is the one that hears. A member that is not listed changes nothing.
template <typename T>
void Erase(std::vector<T*>& members, T* member) {
  members.erase(std::remove(members.begin(), members.end(), member), members.end());
}

// A frame whose time lands a hair below a whole output frame (a dt such as 0.7 s that a float holds
// just under its value) still gets that frame.
constexpr double kFrameSlack = 1e-6;

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  // The callback holds this, so the destructor hands the id back to the engine before the members
  // go.
  step_system_ = engine_.AddSystem(FrameStage::Animation, [this] { Step(engine_.time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(step_system_);
  // Components can outlive the system; clearing their back pointers keeps them from reaching a
  // destroyed one.
  for (AudioSource* source : sources_) source->system_ = nullptr;
  for (AudioListener* listener : listeners_) listener->system_ = nullptr;
}

AudioSystem& AudioSystem::Current() { return Engine::Current().services().Get<AudioSystem>(); }

AudioSystem* AudioSystem::FindCurrent() {
  return Engine::HasCurrent() ? Engine::Current().services().Find<AudioSystem>() : nullptr;
}

void AudioSystem::Add(AudioSource& source) {
  // A second Add must not list the source twice, or it would be mixed and moved on twice per
  // block.
  if (source.system_ == this) return;
  sources_.push_back(&source);
  source.system_ = this;
}

void AudioSystem::Remove(AudioSource& source) {
  Erase(sources_, &source);
  source.system_ = nullptr;
}

void AudioSystem::Add(AudioListener& listener) {
  if (listener.system_ == this) return;
  listeners_.push_back(&listener);
  listener.system_ = this;
}

void AudioSystem::Remove(AudioListener& listener) {
  Erase(listeners_, &listener);
  listener.system_ = nullptr;
}

void AudioSystem::SetMasterVolume(float volume) { master_volume_ = std::clamp(volume, 0.0f, 1.0f); }

AudioListener* AudioSystem::ActiveListener() const {
  for (AudioListener* listener : listeners_) {
    if (listener->IsAlive()) return listener;
  }
  return nullptr;
}

void AudioSystem::Step(double seconds) {
  seconds_ += seconds;
  // The count comes from the running total, not from this step alone, so fractions are not lost:
  // three steps of 0.00003 s reach 1.44, 2.88 and 4.32 frames and mix 1, 1 and 2.
  const auto due = static_cast<std::uint64_t>(std::floor(seconds_ * kOutputFrequency + kFrameSlack));
  // A direct Mix call can put frames_mixed_ ahead of the clock; the test keeps the unsigned
  // subtraction from wrapping.
  const std::size_t frames = due > frames_mixed_ ? static_cast<std::size_t>(due - frames_mixed_) : 0;
  if (!output_) {
    Mix(frames, nullptr);
    return;
  }
  block_.resize(frames * kOutputChannels);
  Mix(frames, block_.data());
  output_(block_);
}

void AudioSystem::Mix(std::size_t frames, float* out) {
  // Counted before the pause check, so paused time passes as silence and is not caught up on
  // resuming.
  frames_mixed_ += frames;
  if (out) std::fill(out, out + frames * kOutputChannels, 0.0f);
  if (paused_) return;
  AudioListener* listener = ActiveListener();
  const Vector3 ears = listener ? listener->transform()->position() : Vector3();
  // Ended sources wait here until the loop is over, since a removal from sources_ during it would
  // invalidate the iteration.
  std::vector<AudioSource*> ended;
  for (AudioSource* source : sources_) {
    if (!source->IsAlive()) continue;
    float gain = 0;
    if (listener && !source->mute()) {
      const float distance = source->spatialBlend() > 0 ? Vector3::Distance(source->transform()->position(), ears) : 0.0f;
      gain = source->volume() *
             SpatialGain(DistanceGain(distance, source->minDistance(), source->maxDistance()), source->spatialBlend());
    }
    // With no listener the source gets a null buffer: it still advances and can still end.
    if (!source->MixInto(listener ? out : nullptr, frames, gain) && source->destroysWhenDone()) ended.push_back(source);
  }
  if (out && master_volume_ != 1) {
    for (std::size_t i = 0; i < frames * kOutputChannels; ++i) out[i] *= master_volume_;
  }
  for (AudioSource* source : ended) engine_.Destroy(source->gameObject());
}

}  // namespace engine
