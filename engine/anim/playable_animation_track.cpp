// Animation tracks: the clip whose span holds the time poses the bound object at its place in the
// clip; a clip whose end a step passes poses its last frame, so a fast frame does not stop short.
// Clips are looked up in the bound Animation as they are needed: a template's clips may still be
// loading when the graph is built.
#include "engine/anim/animation.h"
#include "engine/anim/playable_track.h"
#include "engine/anim/track_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
class AnimationPlayable : public PlayableTrack {
 public:
  AnimationPlayable(TrackAsset& track, GameObject* bound) : track_(track), bound_(bound) {
    if (bound && !bound->GetComponent<Animation>()) {
      LogWarning("PlayableDirector: animation track \"{0}\" binds {1}, which has no Animation", track.name(),
                 bound->name());
    }
    clips_.resize(track.clips().size());
    warned_.resize(track.clips().size(), false);
    for (size_t i = 0; i < clips_.size(); ++i) Resolve(i);
  }

  void Evaluate(const PlayableStep& step) override {
    GameObject* bound = bound_.get();
    if (!bound) return;
    const auto& entries = track_.clips();
    int pose = -1;
    double at = 0;
    for (size_t i = 0; i < entries.size() && i < clips_.size(); ++i) {
      const TrackClip& entry = entries[i];
      if (step.to < entry.start) continue;
      if (!Resolve(i)) {
        if (!warned_[i]) {
          LogWarning("PlayableDirector: animation track \"{0}\" names clip \"{1}\", which {2}'s Animation lacks",
                     track_.name(), entry.clip, bound->name());
        }
        warned_[i] = true;
        continue;
      }
      if (step.to <= entry.end()) {
        pose = static_cast<int>(i);
        at = step.to - entry.start;
      } else if (pose < 0 && step.from < entry.end()) {
        pose = static_cast<int>(i);  // passed its end in this step
        at = entry.length;
      }
    }
    if (pose >= 0) clips_[static_cast<size_t>(pose)]->SampleAnimation(*bound, static_cast<float>(at));
  }

  bool LengthPending() const override {
    for (const TrackClip& entry : track_.clips()) {
      if (entry.length <= 0) return true;
    }
    return false;
  }

 private:
  // The clip of entry `index`, looked up (and its length taken) the first time it is there.
  bool Resolve(size_t index) {
    if (clips_[index]) return true;
    GameObject* bound = bound_.get();
    Animation* animation = bound ? bound->GetComponent<Animation>() : nullptr;
    const AnimationState* state = animation ? animation->GetState(track_.clips()[index].clip) : nullptr;
    if (!state) return false;
    clips_[index] = state->sharedClip();
    TrackClip& entry = track_.clips()[index];
    if (entry.length <= 0) entry.length = state->length();
    return true;
  }

  TrackAsset& track_;
  Ref<GameObject> bound_;
  std::vector<std::shared_ptr<AnimationClip>> clips_;  // by track entry; nullptr until found
  std::vector<bool> warned_;
};
}  // namespace

std::unique_ptr<PlayableTrack> MakeAnimationPlayable(TrackAsset& track, GameObject* bound) {
  return std::make_unique<AnimationPlayable>(track, bound);
}

}  // namespace engine
