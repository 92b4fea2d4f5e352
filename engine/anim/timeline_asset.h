// TimelineAsset: the tracks a PlayableDirector plays, and how long the timeline lasts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/track_asset.h"

namespace engine {

class FieldReader;

class TimelineAsset {
 public:
  // The authored duration when one was set, else the latest end of any track.
  double duration() const;
  // A negative duration goes back to the tracks' end.
  void SetDuration(double seconds) { duration_ = seconds; }
  bool hasAuthoredDuration() const { return duration_ >= 0; }

  // Every track, in the order they were added (their evaluation order).
  std::vector<TrackAsset*> GetOutputTracks();
  // The same, shared: a script may hold a track after its timeline is gone.
  const std::vector<std::shared_ptr<TrackAsset>>& tracks() const { return tracks_; }
  TrackAsset& AddTrack(std::string name, TrackKind kind);

  // A timeline from a director's template fields: "duration" and "tracks" (README: "Animators and
  // timelines"). Tracks of an unknown kind are left out with a warning.
  static std::unique_ptr<TimelineAsset> Read(const FieldReader& fields);

 private:
  double duration_ = -1;
  std::vector<std::shared_ptr<TrackAsset>> tracks_;
};

}  // namespace engine
