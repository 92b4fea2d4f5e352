// AudioManager: the game's background music and sound effects, for the scripts.
//
// A global singleton component on "UGlobalGameObject", so it outlives scene changes. Music plays on
// one dedicated source; every sound effect gets a source of its own, taken from a pool of idle
// sources (at most poolCount kept), and is addressed by a sound id (0, 1, 2, ... for the whole run).
// Clips are loaded by content key through the resource manager, filed under the source that plays
// them, and released when the sound ends.
//
// A sound's life: reserved (id issued, source taken, clip loading) -> playing (WaitPlayEnd polls its
// source once a frame) -> ended (loads released, source back in the pool or destroyed, cb called).
// A sound that cannot play ends as soon as its load completes, with its cb called there: one whose
// clip failed to load, and one stopped while its clip was still loading.
//
// Two volumes, music and sound: with both at 0 the listener is switched off. Registered timelines
// have their audio tracks muted while the sound volume is 0 or timeline sound is hidden.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/u_global_singleton.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/task.h"
#include "engine/math/vector.h"

namespace engine {
class AudioClip;
class PlayableDirector;
}  // namespace engine

namespace Common::Utils {

class AudioManager : public Common::Template::UGlobalSingleton<AudioManager> {
  ENGINE_COMPONENT("Common.Utils.AudioManager")

 public:
  using Callback = std::function<void()>;

  // The most idle sources the pool keeps; a source returned to a full pool is destroyed.
  static constexpr std::int32_t poolCount = 5;
  // The next sound id.
  static inline std::int32_t curId = 0;

  // Adds the music source and the listener to the global object.
  void Init() override;

  // Releases the previous music's load at once, loads `path` and, when it arrives, plays a copy of
  // it on the music source (replacing what it played) and logs "AudioManager PlayBGM <path>".
  void PlayBGM(const std::string& path, bool loop);
  // Stops the music source; its clip stays loaded until the next PlayBGM.
  void StopBGM();
  // Reserves a source and an id, loads `path` and returns the id at once; the sound starts when the
  // clip arrives (logging "AudioManager PlaySound <path>"). cb, when set, is called once the sound
  // has ended.
  std::int32_t PlaySound(const std::string& path, bool loop, Callback cb = {});
  // Stops a playing sound (it ends in a later frame) or cancels a loading one; any other id is ignored.
  void StopSound(std::int32_t soundId);
  // Plays the clip once at a world position from a temporary source at volume 1: no id, not affected
  // by the sound volume, not stoppable.
  void Play3dSound(const std::string& path, engine::Vector3 position);

  float MusicVolume() const { return m_musicVolume; }
  // Stores the volume (not clamped), gives it to the music source, then CheckAudioListenerMute.
  void SetMusicVolume(float volume);
  float SoundVolume() const { return m_soundVolume; }
  // Stores the volume (not clamped), gives it to every pooled and reserved source, then
  // CheckAudioListenerMute.
  void SetSoundVolume(float volume);
  bool VisibleTimeLineSound() const { return m_visibleTimeLineSound; }
  void SetVisibleTimeLineSound(bool visible);

  // The listener is enabled exactly while either volume is above 0; then every timeline is updated.
  void CheckAudioListenerMute();

  // Registers the timeline player (once) and applies the sound state to it; null is ignored.
  void AddTimelineAudioTrack(engine::PlayableDirector* director);
  // Unregisters it; its tracks keep their last mute state.
  void RemoveTimelineAudioTrack(engine::PlayableDirector* director);
  // Applies the sound state to every registered timeline, dropping destroyed ones.
  void UpdateTimeLineSoundState();
  // Mutes the player's audio tracks when the sound volume is 0 or less, else exactly when timeline
  // sound is hidden, and rebuilds its graph so that takes effect. Null is ignored.
  void UpdateTimeLineSoundState(engine::PlayableDirector* director);

  // Plays "Assets/Res/Audio/BGM/music_logo.mp3" as looping music.
  void LuaTest();

  engine::AudioSource* musicSource() const { return m_audioSource.get(); }
  engine::AudioListener* listener() const { return m_audioListener.get(); }
  // Idle sources, the next one taken last.
  const std::vector<engine::Ref<engine::AudioSource>>& pool() const { return m_ASPool; }
  // The source of a reserved or playing sound, or nullptr.
  engine::AudioSource* SourceOf(std::int32_t soundId) const;

 private:
  // The last idle source returned, or a new one on the global object at the sound volume.
  engine::AudioSource* PopAudioSource();
  // Starts a loaded sound whose id is still reserved.
  void _PlaySound(std::int32_t soundId, bool loop, std::shared_ptr<const engine::AudioClip> clip, Callback cb);
  // The load of a sound has completed (clip null when it failed).
  void OnSoundLoaded(std::int32_t soundId, const std::string& path, bool loop,
                     std::shared_ptr<const engine::AudioClip> clip, Callback cb);
  // Waits (once a frame) until the sound's source stops playing, then ends the sound and calls cb.
  engine::Task WaitPlayEnd(std::int32_t soundId, Callback cb);
  // Releases the sound's loads, forgets its id and returns its source.
  void EndSound(std::int32_t soundId);
  void ReturnAudioSource(engine::AudioSource* source);

  engine::Ref<engine::AudioSource> m_audioSource;
  engine::Ref<engine::AudioListener> m_audioListener;
  std::vector<engine::Ref<engine::AudioSource>> m_ASPool;
  std::map<std::int32_t, engine::Ref<engine::AudioSource>> m_ASDict;
  // Reserved sounds whose clip has not arrived yet, and whether StopSound cancelled them meanwhile.
  std::map<std::int32_t, bool> m_loadingStopped;
  std::vector<engine::Ref<engine::PlayableDirector>> m_TimeLineList;
  float m_musicVolume = 1;
  float m_soundVolume = 1;
  bool m_visibleTimeLineSound = true;
};

}  // namespace Common::Utils
