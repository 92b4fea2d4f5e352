// A director's playback graph: the playables of its timeline's unmuted tracks, as the tracks were
// when it was built.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/playable_track.h"

namespace engine {

class PlayableDirector;
class TimelineAsset;

class PlayableGraph {
 public:
  // Binds each unmuted track (a path from the director's object; a missing one is a warning).
  PlayableGraph(PlayableDirector& director, TimelineAsset& timeline);

  void Evaluate(const PlayableStep& step);
  void SetPaused(bool paused);
  bool LengthPending() const;

 private:
  std::vector<std::unique_ptr<PlayableTrack>> tracks_;
};

}  // namespace engine
