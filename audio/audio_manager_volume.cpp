// AudioManager: the music and sound volumes, the listener switch and the timelines' audio tracks.
#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/anim/playable_director.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace Common::Utils {

// Keeps the two volumes, passes them to the audio sources and works out from them what must fall
// silent. Both volume setters end in CheckAudioListenerMute, which switches the listener and then
// refreshes the timelines, so one volume change reaches sources, listener and timeline tracks. The
// timeline tracks follow the sound volume and the visibility switch, not the music volume.
void AudioManager::SetMusicVolume(float volume) {
  m_musicVolume = volume;
  if (engine::AudioSource* music = m_audioSource.get()) music->SetVolume(volume);
  CheckAudioListenerMute();
}

void AudioManager::SetSoundVolume(float volume) {
  m_soundVolume = volume;
  // Pooled sources too: a source taken from the pool then already has the current volume.
  for (const auto& idle : m_ASPool) {
    if (engine::AudioSource* source = idle.get()) source->SetVolume(volume);
  }
  for (const auto& [id, reserved] : m_ASDict) {
    if (engine::AudioSource* source = reserved.get()) source->SetVolume(volume);
  }
  CheckAudioListenerMute();
}

void AudioManager::SetVisibleTimeLineSound(bool visible) {
  m_visibleTimeLineSound = visible;
  UpdateTimeLineSoundState();
}

void AudioManager::CheckAudioListenerMute() {
  // The listener goes off only when neither volume is above zero: music 0 with sound 0.4 keeps it
  // on.
  if (engine::AudioListener* listener = m_audioListener.get()) listener->SetEnabled(m_musicVolume > 0 || m_soundVolume > 0);
  UpdateTimeLineSoundState();
}

void AudioManager::AddTimelineAudioTrack(engine::PlayableDirector* director) {
  if (director == nullptr) return;
  const engine::Ref<engine::PlayableDirector> ref(director);
  // A director is listed once, but adding it again still applies the current mute state to its
  // tracks.
  if (std::find(m_TimeLineList.begin(), m_TimeLineList.end(), ref) == m_TimeLineList.end()) m_TimeLineList.push_back(ref);
  UpdateTimeLineSoundState(director);
}

void AudioManager::RemoveTimelineAudioTrack(engine::PlayableDirector* director) {
  if (director == nullptr) return;
  std::erase(m_TimeLineList, engine::Ref<engine::PlayableDirector>(director));
}

void AudioManager::UpdateTimeLineSoundState() {
  for (auto it = m_TimeLineList.begin(); it != m_TimeLineList.end();) {
    if (engine::PlayableDirector* director = it->get()) {
      UpdateTimeLineSoundState(director);
      ++it;
    } else {
      // erase returns the next position, so only the branch for a live director advances the
      // iterator.
      it = m_TimeLineList.erase(it);
    }
  }
}

void AudioManager::UpdateTimeLineSoundState(engine::PlayableDirector* director) {
  if (director == nullptr || director->timeline() == nullptr) return;
  // Either condition is enough: sound 0.5 with the switch off still mutes.
  const bool muted = m_soundVolume <= 0 || !m_visibleTimeLineSound;
  for (engine::TrackAsset* track : director->timeline()->GetOutputTracks()) {
    if (track->kind() == engine::TrackKind::Audio) track->SetMuted(muted);
  }
  director->RebuildGraph();
}

}  // namespace Common::Utils
