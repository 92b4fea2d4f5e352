// AudioListener: the ears of the scene. The first listener enabled on an active object hears the mix
// (engine/audio/audio_system.h); with none, the game is silent. Its position is where positional
// sources are measured from.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioListener : public Component {
  ENGINE_COMPONENT("AudioListener")

 public:
  ~AudioListener() override;

  // The master volume of the current engine's mix (0..1, clamped) and its pause: while paused the
  // mix is silent and no source moves on.
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;  // set while the listener is in a system
};

}  // namespace engine
