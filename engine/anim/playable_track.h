// The live part of one track inside a director's graph: what the track does as time moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class PlayableDirector;
class TrackAsset;
struct SignalMarker;

// One evaluation: time moved forward from `from` to `to` within one lap of the timeline. `jumped`
// when it did not arrive there continuously (a start, SetTime, a wrap): markers at `from` itself
// count, and audio is put where it belongs. `signals` collects the markers passed; nullptr when only
// posing (Play, SetTime).
struct PlayableStep {
  double from = 0;
  double to = 0;
  bool jumped = false;
  std::vector<SignalMarker>* signals = nullptr;
};

class PlayableTrack {
 public:
  virtual ~PlayableTrack() = default;
  virtual void Evaluate(const PlayableStep& step) = 0;
  // Audio holds while the director is paused, held at root speed 0, or disabled.
  virtual void SetPaused(bool /*paused*/) {}
  // Whether a clip of the track has no length yet (still loading, or not found): the timeline's end
  // is not known until it has.
  virtual bool LengthPending() const { return false; }
};

// The playable of an unmuted track, bound to `bound` (nullptr when the binding was not found: the
// track then does nothing). The track outlives the playable.
std::unique_ptr<PlayableTrack> MakeAnimationPlayable(TrackAsset& track, GameObject* bound);
std::unique_ptr<PlayableTrack> MakeAudioPlayable(TrackAsset& track, GameObject* bound);
std::unique_ptr<PlayableTrack> MakeActivationPlayable(TrackAsset& track, GameObject* bound);
std::unique_ptr<PlayableTrack> MakeSignalPlayable(TrackAsset& track);

// Starts loading the clips of the timeline's audio tracks named by content key and not yet there;
// each arrives in its track entry (with its length) if the director still plays that timeline.
void LoadTimelineAudioClips(PlayableDirector& director);

}  // namespace engine
