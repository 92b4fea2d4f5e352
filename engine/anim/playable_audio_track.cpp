// Audio tracks: the clip whose span holds the time plays through the bound AudioSource, from where
// the time is in it; outside every span the track's source is silent. Clips named by content key are
// loaded when the director wakes.
#include "engine/anim/playable_track.h"

#include "engine/anim/playable_director.h"
#include "engine/audio/audio_source.h"
#include "engine/content/audio_clip.h"
#include "engine/content/content_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
class AudioPlayable : public PlayableTrack {
 public:
  AudioPlayable(const TrackAsset& track, AudioSource* source) : track_(track), source_(source) {}
  // A graph freed (Stop, a rebuild, the director gone) leaves nothing of its own sounding.
  ~AudioPlayable() override { StopCurrent(); }

  void Evaluate(const PlayableStep& step) override {
    AudioSource* source = source_.get();
    if (!source) return;
    const int due = ClipAt(step.to);
    if (due == playing_ && !step.jumped) return;
    if (due != playing_) StopCurrent();
    if (due < 0) return;
    const TrackClip& clip = track_.clips()[static_cast<size_t>(due)];
    const float offset = static_cast<float>(step.to - clip.start);
    if (due != playing_ || !source->isPlaying()) {
      source->SetClip(clip.audio);
      source->Play();
      if (paused_) source->Pause();
      playing_ = due;
    }
    if (offset > 0) source->SetTime(offset);
  }

  bool LengthPending() const override {
    for (const TrackClip& clip : track_.clips()) {
      if (!clip.audio && clip.length <= 0) return true;
    }
    return false;
  }

  void SetPaused(bool paused) override {
    paused_ = paused;
    AudioSource* source = source_.get();
    if (playing_ < 0 || !source) return;
    if (paused) {
      source->Pause();
    } else {
      source->UnPause();
    }
  }

 private:
  // The last clip whose span [start, end) holds `time`, or -1; clips not loaded yet do not count.
  int ClipAt(double time) const {
    int due = -1;
    const auto& clips = track_.clips();
    for (size_t i = 0; i < clips.size(); ++i) {
      if (clips[i].audio && clips[i].start <= time && time < clips[i].end()) due = static_cast<int>(i);
    }
    return due;
  }

  void StopCurrent() {
    if (playing_ >= 0) {
      if (AudioSource* source = source_.get()) source->Stop();
    }
    playing_ = -1;
  }

  const TrackAsset& track_;
  Ref<AudioSource> source_;
  int playing_ = -1;
  bool paused_ = false;
};
}  // namespace

std::unique_ptr<PlayableTrack> MakeAudioPlayable(TrackAsset& track, GameObject* bound) {
  AudioSource* source = bound ? bound->GetComponent<AudioSource>() : nullptr;
  for (TrackClip& clip : track.clips()) {
    if (clip.audio && clip.length <= 0) clip.length = clip.audio->length();
  }
  if (bound && !source) {
    LogWarning("PlayableDirector: audio track \"{0}\" binds {1}, which has no AudioSource", track.name(),
               bound->name());
  }
  return std::make_unique<AudioPlayable>(track, source);
}

void LoadTimelineAudioClips(PlayableDirector& director) {
  TimelineAsset* timeline = director.timeline();
  if (!timeline) return;
  for (TrackAsset* track : timeline->GetOutputTracks()) {
    if (track->kind() != TrackKind::Audio) continue;
    for (size_t index = 0; index < track->clips().size(); ++index) {
      const TrackClip& clip = track->clips()[index];
      if (clip.audio || clip.clip.empty()) continue;
      TypedOperationHandle<AudioClip> load = ContentSystem::Instance().LoadAssetAsync<AudioClip>(clip.clip);
      // Like an AudioSource, the track keeps its own copy and lets the load go at once.
      auto take = [self = Ref<PlayableDirector>(&director), timeline, track, index,
                   key = clip.clip](const TypedOperationHandle<AudioClip>& done) {
        std::shared_ptr<AudioClip> loaded = done.Result();
        const std::string error = done.Error();
        done.Release();
        if (!self || self->timeline() != timeline || index >= track->clips().size()) return;
        if (!loaded) {
          LogError("PlayableDirector on {0}: the clip {1} of track \"{2}\" did not load: {3}",
                   self->gameObject()->name(), key, track->name(), error);
          return;
        }
        TrackClip& entry = track->clips()[index];
        entry.audio = std::make_shared<AudioClip>(*loaded);
        if (entry.length <= 0) entry.length = entry.audio->length();
      };
      if (load.IsDone()) {
        take(load);
      } else {
        load.OnCompleted(take);
      }
    }
  }
}

}  // namespace engine
