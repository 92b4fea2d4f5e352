// AudioSource: playback state, the mixer's part and the template fields.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/content/audio_clip.h"
#include "engine/content/content_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

AudioSource::~AudioSource() {
  if (system_) system_->Remove(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Comes before the swap because the cursor counts frames of the old clip; it also drops
  // one-shots and any pause.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
// The lower bound keeps the pitch above 0, so Step never runs a clip backwards.
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.01f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatial_blend_ = std::clamp(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float distance) { min_distance_ = std::max(distance, 0.0f); }
void AudioSource::SetMaxDistance(float distance) { max_distance_ = std::max(distance, 0.0f); }

void AudioSource::Play() {
  // Without a clip nothing changes, not even a pause. With one, running one-shots are left to play
  // on.
  if (!clip_) return;
  main_.position = 0;
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  main_.position = 0;
  playing_ = false;
  paused_ = false;
  one_shots_.clear();
}

void AudioSource::Pause() {
  // Pausing a silent source does nothing, so it cannot hold back a one-shot played later.
  if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  // Each one-shot has its own cursor, so several can overlap, even of the same clip. The scale may
  // exceed 1.
  one_shots_.push_back({std::move(clip), {}, std::max(volumeScale, 0.0f)});
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !one_shots_.empty()); }

float AudioSource::time() const {
  // The position is in clip frames: 24000 at 48000 Hz is 0.5 s.
  return clip_ && clip_->frequency() > 0 ? static_cast<float>(main_.position / clip_->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  // NaN would pass through the clamp below and spoil the position.
  if (!clip_ || !std::isfinite(seconds)) return;
  main_.position = std::clamp(static_cast<double>(seconds) * clip_->frequency(), 0.0, static_cast<double>(clip_->samples()));
}

std::uint64_t AudioSource::timeSamples() const { return static_cast<std::uint64_t>(main_.position); }

void AudioSource::SetTimeSamples(std::uint64_t samples) {
  if (clip_) main_.position = static_cast<double>(std::min(samples, clip_->samples()));
}

double AudioSource::Step(const AudioClip& clip) const {
  // Clip frames to advance per output frame: at 48 kHz output, a 24000 Hz clip moves 0.5 at pitch
  // 1 and 1.0 at pitch 2.
  return static_cast<double>(clip.frequency()) * pitch_ / AudioSystem::kOutputFrequency;
}

bool AudioSource::MixInto(float* out, std::size_t frames, float gain) {
  // True although isPlaying() is false: a paused source still has sound to come and must not count
  // as ended.
  if (paused_) return true;
  if (playing_ && clip_) playing_ = MixVoice(*clip_, main_, Step(*clip_), gain, out, frames);
  // A clip that has ended rewinds, so time() reads 0 again.
  if (!playing_) main_.position = 0;
  // The predicate does the mixing as well: each one-shot is mixed once per call and dropped when
  // its voice ends.
  std::erase_if(one_shots_, [&](OneShot& shot) {
    return !MixVoice(*shot.clip, shot.cursor, Step(*shot.clip), gain * shot.volumeScale, out, frames);
  });
  return isPlaying();
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume) {
  GameObject* object = GameObject::Create("One shot audio");
  object->transform()->SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  source->SetSpatialBlend(1);
  source->SetVolume(volume);
  // SetClip stops the source, so it has to come before Play.
  source->SetClip(std::move(clip));
  source->destroy_when_done_ = true;
  source->Play();
  return source;
}

void AudioSource::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  // The current values serve as fallbacks, so absent fields change nothing, and the setters clamp
  // what is read.
  clip_key_ = fields.String("clip", clip_key_);
  main_.loop = fields.Bool("loop", main_.loop);
  SetVolume(fields.Float("volume", volume_));
  SetPitch(fields.Float("pitch", pitch_));
  SetSpatialBlend(fields.Float("spatialBlend", spatial_blend_));
  SetMinDistance(fields.Float("minDistance", min_distance_));
  SetMaxDistance(fields.Float("maxDistance", max_distance_));
  mute_ = fields.Bool("mute", mute_);
  play_on_awake_ = fields.Bool("playOnAwake", play_on_awake_);
}

void AudioSource::Awake() {
  // A clip set before waking takes precedence over the key.
  if (!clip_key_.empty() && !clip_) LoadClipByKey();
}

void AudioSource::LoadClipByKey() {
  TypedOperationHandle<AudioClip> load = ContentSystem::Instance().LoadAssetAsync<AudioClip>(clip_key_);
  // The source keeps its own copy of the clip, so the load is released as soon as it has given one.
  auto take = [self = Ref<AudioSource>(this), key = clip_key_](const TypedOperationHandle<AudioClip>& done) {
    std::shared_ptr<AudioClip> clip = done.Result();
    const std::string error = done.Error();
    done.Release();
    // Tested only after the release, so the load is let go even when the source was destroyed
    // meanwhile.
    if (!self) return;
    if (!clip) {
      LogError("AudioSource on {0}: the clip {1} did not load: {2}", self->gameObject()->name(), key, error);
      return;
    }
    // Assigned directly, not through SetClip, so one-shots already sounding are not stopped.
    self->clip_ = std::make_shared<AudioClip>(*clip);
    // With no system the source is not enabled, and OnEnable will start the clip instead. A clip
    // already playing is not restarted.
    if (self->play_on_awake_ && self->system_ && !self->playing_) self->Play();
  };
  if (load.IsDone()) {
    take(load);
  } else {
    load.OnCompleted(take);
  }
}

void AudioSource::OnEnable() {
  AudioSystem::Current().Add(*this);
  // Does nothing while the clip is still loading; the completion in LoadClipByKey then starts it.
  if (play_on_awake_) Play();
}

void AudioSource::OnDisable() {
  // Clears the playback state, so enabling the source again does not resume the old clip or its
  // one-shots.
  Stop();
  if (system_) system_->Remove(*this);
}

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace engine
