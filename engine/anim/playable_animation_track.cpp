// Animation tracks: the clip whose span holds the time poses the bound object at its place in the
// clip; a clip whose end a step passes poses its last frame, so a fast frame does not stop short.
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
    Animation* animation = bound ? bound->GetComponent<Animation>() : nullptr;
    if (bound && !animation) LogWarning("PlayableDirector: animation track \"{0}\" binds {1}, which has no Animation", track.name(), bound->name());
    for (TrackClip& entry : track.clips()) {
      const AnimationState* state = animation ? animation->GetState(entry.clip) : nullptr;
      if (animation && !state) {
        LogWarning("PlayableDirector: animation track \"{0}\" names clip \"{1}\", which {2}'s Animation lacks", track.name(), entry.clip,
                   bound->name());
      }
      clips_.push_back(state ? state->sharedClip() : nullptr);
      if (state && entry.length <= 0) entry.length = state->length();
    }
  }

  void Evaluate(const PlayableStep& step) override {
    GameObject* bound = bound_.get();
    if (!bound) return;
    const auto& entries = track_.clips();
    int pose = -1;
    double at = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!clips_[i]) continue;
      const TrackClip& entry = entries[i];
      if (entry.start <= step.to && step.to <= entry.end()) {
        pose = static_cast<int>(i);
        at = step.to - entry.start;
      } else if (pose < 0 && step.from < entry.end() && entry.end() < step.to) {
        pose = static_cast<int>(i);
        at = entry.length;
      }
    }
    if (pose >= 0) clips_[static_cast<size_t>(pose)]->SampleAnimation(*bound, static_cast<float>(at));
  }

 private:
  const TrackAsset& track_;
  Ref<GameObject> bound_;
  std::vector<std::shared_ptr<AnimationClip>> clips_;  // by track entry; nullptr when not found
};
}  // namespace

std::unique_ptr<PlayableTrack> MakeAnimationPlayable(TrackAsset& track, GameObject* bound) {
  return std::make_unique<AnimationPlayable>(track, bound);
}

}  // namespace engine
