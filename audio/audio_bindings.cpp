// Script surface of the audio manager: Common.Utils.AudioManager.
#include "audio/audio_bindings.h"

#include <optional>
#include <string>

#include "audio/audio_manager.h"
#include "engine/anim/playable_director.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"

namespace Common::Utils {

// Builds the script class in one chained expression, in which every entry is followed by the Doc
// text that describes it. Most entries bind a member function of AudioManager directly. Lambdas
// step in where a script call does not map straight onto one: to read static state, to let a
// script leave out the loop flag, which then counts as false, and to choose between two overloads.
// The bindings keep no state of their own, so volumes, ids and sources live in the manager.
// Scripts reach that object through the Instance getter and call the methods on it.
void RegisterAudioApi(engine::lua::Registry& registry) {
  // Keep each Doc call directly behind its entry when adding or moving one, or the text ends up
  // beside the wrong member. The curId getter is a lambda so that each read gives the current
  // counter, whereas poolCount is a compile-time constant.
  registry.Class<AudioManager>("Common.Utils.AudioManager")
      .Base<engine::Component>()
      .StaticGetter("Instance", [] { return AudioManager::Instance(); })
      .Doc("the audio manager on the global object, made on first use")
      .Constant("poolCount", AudioManager::poolCount)
      .Doc("the most idle sound sources kept for reuse")
      .StaticGetter("curId", [] { return AudioManager::curId; })
      .Doc("the id the next PlaySound returns (ids count from 0 for the whole run)")
      .Getter("m_audioSource", &AudioManager::musicSource)
      .Doc("the music source (engine.AudioSource) on the global object; the music's load is filed under it")
      .Getter("m_audioListener", &AudioManager::listener)
      .Doc("the audio listener (engine.AudioListener) on the global object")
      .Method("PlayBGM",
              [](AudioManager& m, const std::string& path, std::optional<bool> loop) { m.PlayBGM(path, loop.value_or(false)); })
      .Doc("loads the clip at the content key and plays it as the music once it arrives, replacing the music playing")
      .Method("StopBGM", &AudioManager::StopBGM)
      .Doc("stops the music; its clip stays loaded until the next PlayBGM")
      .Method("PlaySound",
              [](AudioManager& m, const std::string& path, std::optional<bool> loop, AudioManager::Callback cb) {
                // The callback can run before this returns: for an empty path the manager ends the
                // sound inside the call, so a script's cb must not count on having the id yet. The
                // callback is this lambda's own copy, so moving it on is fine.
                return m.PlaySound(path, loop.value_or(false), std::move(cb));
              })
      .Doc("loads and plays a sound effect; returns its id at once; cb() once it has ended (stopped, played out, "
           "or failed to load)")
      .Method("StopSound", &AudioManager::StopSound)
      .Doc("stops the sound with that id (it ends, and its cb runs, in the next frame); a sound still loading never "
           "starts; other ids are ignored")
      .Method("Play3dSound", &AudioManager::Play3dSound)
      .Doc("plays the clip once at a world position (engine.Vector3) at volume 1: no id, not stoppable")
      .Property("MusicVolume", &AudioManager::MusicVolume, &AudioManager::SetMusicVolume)
      .Doc("the music volume; set also re-checks the listener")
      .Property("SoundVolume", &AudioManager::SoundVolume, &AudioManager::SetSoundVolume)
      .Doc("the sound-effect volume, given to every pooled and playing sound source; set also re-checks the listener "
           "and the timelines")
      .Property("VisibleTimeLineSound", &AudioManager::VisibleTimeLineSound, &AudioManager::SetVisibleTimeLineSound)
      .Doc("whether registered timelines' audio tracks may sound; set updates them")
      .Method("SetMusicVolume", &AudioManager::SetMusicVolume)
      .Doc("as setting MusicVolume")
      .Method("SetSoundVolume", &AudioManager::SetSoundVolume)
      .Doc("as setting SoundVolume")
      .Method("CheckAudioListenerMute", &AudioManager::CheckAudioListenerMute)
      .Doc("enables the listener exactly while either volume is above 0, then updates the timelines")
      .Method("AddTimelineAudioTrack", &AudioManager::AddTimelineAudioTrack)
      .Doc("registers a timeline player (engine.PlayableDirector) and applies the sound state to its audio tracks")
      .Method("RemoveTimelineAudioTrack", &AudioManager::RemoveTimelineAudioTrack)
      .Doc("unregisters a timeline player; its tracks keep their last mute state")
      .Method("UpdateTimeLineSoundState",
              [](AudioManager& m, engine::PlayableDirector* director) {
                // The null test picks the overload. Passing null on to the one that takes a player
                // would do nothing, because it ignores null, so a script call without a player has
                // to be sent to the one that walks all registered timelines.
                if (director != nullptr) m.UpdateTimeLineSoundState(director);
                else m.UpdateTimeLineSoundState();
              })
      .Doc("applies the sound state to the timeline player given, or with none to every registered one: audio "
           "tracks muted when SoundVolume <= 0, else when VisibleTimeLineSound is false")
      .Method("LuaTest", &AudioManager::LuaTest)
      .Doc("plays Assets/Res/Audio/BGM/music_logo.mp3 as looping music");
}

}  // namespace Common::Utils
