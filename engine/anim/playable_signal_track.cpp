// Signal tracks: the markers a step passes, in time order.
#include "engine/anim/playable_track.h"
#include "engine/anim/track_asset.h"

namespace engine {

namespace {
class SignalPlayable : public PlayableTrack {
 public:
  explicit SignalPlayable(const TrackAsset& track) : track_(track) {}

  void Evaluate(const PlayableStep& step) override {
    if (!step.signals) return;
    for (const SignalMarker& marker : track_.markers()) {
      // After a jump a marker exactly at `from` counts; otherwise the step that ended there has
      // already sent it. Continuous steps 1 to 2 and 2 to 3 thus pass a marker at 2 once, in the
      // first.
      const bool after_from = step.jumped ? marker.time >= step.from : marker.time > step.from;
      if (after_from && marker.time <= step.to) step.signals->push_back(marker);
    }
  }

 private:
  const TrackAsset& track_;
};
}  // namespace

std::unique_ptr<PlayableTrack> MakeSignalPlayable(TrackAsset& track) { return std::make_unique<SignalPlayable>(track); }

}  // namespace engine
