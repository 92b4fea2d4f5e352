// Script surface of the engine's audio: engine.AudioSource, engine.AudioListener and engine.AudioClip.
#include <memory>
#include <optional>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/audio_clip.h"
#include "engine/lua/bindings/content_bindings.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"

namespace engine::lua::bindings {

namespace {

// Clips never change once decoded; scripts only read them, so the source's const clip crosses as
// the script class's plain one.
std::shared_ptr<engine::AudioClip> ScriptClip(const std::shared_ptr<const engine::AudioClip>& clip) {
  // The result shares ownership with the source's pointer: no audio is copied, and a null clip
  // stays null. Dropping const holds up only while engine.AudioClip below offers getters alone; a
  // setter added there would change data the source holds as const.
  return std::const_pointer_cast<engine::AudioClip>(clip);
}

}  // namespace

void RegisterEngineAudioApi(Registry& registry) {
  // engine.AudioClip is a content object: loads hand clips to scripts.
  RegisterContentTypes(registry);
  using engine::AudioClip;
  // No name getter is declared here: scripts read name through the engine.ContentObject base.
  // frequency counts frames, not single samples, so a stereo clip at 44100 carries 88200 samples a
  // second.
  registry.Class<AudioClip>("engine.AudioClip")
      .Base<engine::ContentObject>()
      .Getter("length", &AudioClip::length)
      .Doc("the clip's length in seconds")
      .Getter("channels", &AudioClip::channels)
      .Doc("the number of channels (1 mono, 2 stereo)")
      .Getter("frequency", &AudioClip::frequency)
      .Doc("the sample rate in frames per second");

  using engine::AudioSource;
  // The clip getter goes through ScriptClip to drop const, and the setter takes the script's
  // shared pointer and moves it into the source. A nil clip is handed on to SetClip as a null
  // pointer, whereas PlayOneShot filters it out itself.
  registry.Class<AudioSource>("engine.AudioSource")
      .Base<engine::Component>()
      .Property("clip", [](const AudioSource& s) { return ScriptClip(s.clip()); },
                [](AudioSource& s, std::shared_ptr<AudioClip> clip) { s.SetClip(std::move(clip)); })
      .Doc("the clip the source plays (engine.AudioClip or nil); set stops the source")
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Doc("whether the clip starts over at its end until stopped")
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Doc("0 to 1; set is clamped")
      .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend)
      .Doc("0: 2D (the distance to the listener does not matter) to 1: fully 3D; set is clamped")
      .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
      .Doc("a muted source plays on, unheard")
      .Property("time", &AudioSource::time, &AudioSource::SetTime)
      .Doc("the position in the clip in seconds; set moves a playing clip there")
      .Getter("isPlaying", &AudioSource::isPlaying)
      .Doc("true from Play until the clip has played out (a looping one until stopped); false while paused")
      .Method("Play", &AudioSource::Play)
      .Doc("plays the clip from the start, replacing what the source played")
      .Method("Stop", &AudioSource::Stop)
      .Doc("stops the clip and every one-shot, back to the start")
      .Method("Pause", &AudioSource::Pause)
      .Doc("holds the clip where it is")
      .Method("UnPause", &AudioSource::UnPause)
      .Doc("goes on from where Pause held it")
      .Method("PlayOneShot",
              [](AudioSource& s, std::shared_ptr<AudioClip> clip, std::optional<float> volumeScale) {
                // A nil clip ends here and never reaches the source. value_or fills in only an
                // absent scale, so an explicit 0 stays 0. At a source volume of 0.5, a scale of
                // 0.5 plays at 0.25, and leaving the scale out plays at 0.5.
                if (clip) s.PlayOneShot(std::move(clip), volumeScale.value_or(1));
              })
      .Doc("plays the clip once over whatever the source plays, at volume × volumeScale (default 1); nil: nothing");

  using engine::AudioListener;
  // volume is static, so scripts set it on the class, as engine.AudioListener.volume, and it
  // applies to the whole mix, not to one listener component.
  registry.Class<AudioListener>("engine.AudioListener")
      .Base<engine::Component>()
      .StaticProperty("volume", &AudioListener::volume, &AudioListener::SetVolume)
      .Doc("the master volume of the game's mix, 0 to 1; set is clamped");
}

}  // namespace engine::lua::bindings
