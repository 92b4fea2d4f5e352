// The audio of one engine: its sources and listeners, the listener's master volume and pause, and
// the mix. An engine service, made on first use and torn down with its engine.
//
// Every frame, in the Animation stage (step 6), the system mixes the frame's share of output frames
// at 48 kHz stereo and moves every playing source on by as much. Sound runs on the frame's unscaled
// dt: it plays in real time whatever the time scale, as a paused game (time scale 0) still sounds.
// The frames a frame gets carry their fraction on, so after F frames of dt exactly F × dt × 48000
// frames (rounded down) have been mixed.
//
// The mix: every playing, unmuted source at its volume, blended between 2D and its distance gain from
// the listener (engine/audio/attenuation.h), times the master volume. It is silence while no listener
// is enabled on an active object (sources still move on) and while the listener is paused (sources
// hold where they are). Positional sources are not panned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/engine_services.h"

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  static constexpr int kOutputFrequency = 48000;
  static constexpr int kOutputChannels = 2;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The current engine's system, made on first use; Find does not make one.
  static AudioSystem& Current();
  static AudioSystem* FindCurrent();

  // Sources and listeners put themselves in while they are enabled on an active object.
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);

  // AudioListener.volume (clamped to 0..1) and AudioListener.pause.
  float masterVolume() const { return master_volume_; }
  void SetMasterVolume(float volume);
  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // Receives each frame's mix (interleaved left/right, the frame's share of frames); empty: none,
  // and sources only move on.
  using Output = std::function<void(std::span<const float> stereo)>;
  void SetOutput(Output output) { output_ = std::move(output); }

  // One frame of `seconds`: its share of output frames mixed, sent to the output and the sources
  // moved on. The Animation stage runs it with the unscaled dt.
  void Step(double seconds);
  // Mixes `frames` output frames into `out` (2 × frames values, overwritten; null: the sources only
  // move on). Sources whose object was made to end with its sound are destroyed when it ends.
  void Mix(std::size_t frames, float* out);

  // Frames mixed since the system was made.
  std::uint64_t framesMixed() const { return frames_mixed_; }

 private:
  AudioListener* ActiveListener() const;

  Engine& engine_;
  int step_system_ = 0;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  float master_volume_ = 1;
  bool paused_ = false;
  Output output_;
  std::vector<float> block_;
  double seconds_ = 0;
  std::uint64_t frames_mixed_ = 0;
};

}  // namespace engine
