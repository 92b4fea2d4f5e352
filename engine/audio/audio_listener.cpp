// The listener's membership of its engine's audio system and the static mix settings.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

AudioListener::~AudioListener() {
  if (system_) system_->Remove(*this);
}

void AudioListener::OnEnable() { AudioSystem::Current().Add(*this); }

void AudioListener::OnDisable() {
  if (system_) system_->Remove(*this);
}

float AudioListener::volume() { return AudioSystem::Current().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetMasterVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Current().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Current().SetPaused(paused); }

}  // namespace engine
