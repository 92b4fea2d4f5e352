// AudioSource: plays clips from a scene object, heard through the enabled AudioListener.
//
// A source is in its engine's mix while it is enabled on an active object (engine/audio/audio_system.h):
// enabling it plays its clip when playOnAwake is set, disabling it stops it. Play starts the clip from
// the beginning (replacing what the source played); Pause holds it where it is and UnPause goes on.
// isPlaying is true from Play until the clip's length (divided by the pitch) has passed in the mix,
// or until Stop; a looping clip plays until stopped; a paused source is not playing. Time passes in
// the mix, in step 6 of each frame, by the frame's unscaled dt: a clip played during a frame's update
// sounds from that frame's step 6 on.
//
// Object templates name the clip by content key ("clip": "Assets/Res/Audio/Click.wav"); it is loaded
// when the source wakes, and when playOnAwake is set it plays as soon as it is there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/voice_mix.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
  ENGINE_COMPONENT("AudioSource")

 public:
  ~AudioSource() override;

  // Setting a clip stops the source.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);

  bool loop() const { return main_.loop; }
  void SetLoop(bool loop) { main_.loop = loop; }
  // 0..1 (clamped).
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback rate: 2 plays an octave up in half the time. Clamped to 0.01..3.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // 0: 2D (the distance does not matter), 1: 3D; clamped to 0..1.
  float spatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float blend);
  // The rolloff's distances (engine/audio/attenuation.h); neither below 0.
  float minDistance() const { return min_distance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return max_distance_; }
  void SetMaxDistance(float distance);
  // A muted source plays on, unheard.
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  void Play();
  // Stops the clip and every one-shot, back to the start.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source plays, at volume × volumeScale; Stop ends it too.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  bool isPlaying() const;

  // The clip's position in seconds and in clip frames; setting it moves a playing clip there.
  float time() const;
  void SetTime(float seconds);
  std::uint64_t timeSamples() const;
  void SetTimeSamples(std::uint64_t samples);

  // Plays `clip` once at `position` from a new object ("One shot audio", fully 3D) that destroys
  // itself when the clip ends. Returns its source.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume = 1);

  // Reads "clip" (a content key), "loop", "volume", "pitch", "spatialBlend", "minDistance",
  // "maxDistance", "mute" and "playOnAwake".
  void ReadFields(const FieldReader& fields) override;

  // The mixer's part (AudioSystem::Mix): adds `frames` output frames at `gain` (the listener's and
  // the distance's part) and moves on. Returns false once nothing more will sound until played again.
  bool MixInto(float* out, std::size_t frames, float gain);
  // Whether the object goes once its sound has ended (PlayClipAtPoint).
  bool destroysWhenDone() const { return destroy_when_done_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    VoiceCursor cursor;
    float volumeScale = 1;
  };

  void LoadClipByKey();
  double Step(const AudioClip& clip) const;

  AudioSystem* system_ = nullptr;  // set while the source is in a system
  std::shared_ptr<const AudioClip> clip_;
  std::string clip_key_;
  VoiceCursor main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<OneShot> one_shots_;
  float volume_ = 1;
  float pitch_ = 1;
  float spatial_blend_ = 0;
  float min_distance_ = 1;
  float max_distance_ = 500;
  bool mute_ = false;
  bool play_on_awake_ = true;
  bool destroy_when_done_ = false;
};

// Registers AudioSource and AudioListener for object templates. Idempotent.
void RegisterAudioComponents();

}  // namespace engine
