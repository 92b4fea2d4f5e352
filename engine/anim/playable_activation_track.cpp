// Activation tracks: the bound object is active exactly while the time is inside one of the spans.
#include "engine/anim/playable_track.h"
#include "engine/anim/track_asset.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
class ActivationPlayable : public PlayableTrack {
 public:
  ActivationPlayable(const TrackAsset& track, GameObject* bound) : track_(track), bound_(bound) {}

  void Evaluate(const PlayableStep& step) override {
    GameObject* bound = bound_.get();
    if (!bound) return;
    bool inside = false;
    for (const ActivationSpan& span : track_.spans()) inside = inside || (span.start <= step.to && step.to < span.end);
    if (bound->activeSelf() != inside) bound->SetActive(inside);
  }

 private:
  const TrackAsset& track_;
  Ref<GameObject> bound_;
};
}  // namespace

std::unique_ptr<PlayableTrack> MakeActivationPlayable(TrackAsset& track, GameObject* bound) {
  return std::make_unique<ActivationPlayable>(track, bound);
}

}  // namespace engine
