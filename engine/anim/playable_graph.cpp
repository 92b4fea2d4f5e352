// Building a director's graph from its timeline's tracks and evaluating it.
#include "engine/anim/playable_graph.h"

#include "engine/anim/playable_director.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Runs once per track at build time, so an object that appears at the path later is bound only by
// a rebuild. On nullptr the track is still made, and its Evaluate then does nothing.
GameObject* Bind(PlayableDirector& director, const TrackAsset& track) {
  if (track.binding().empty()) return director.gameObject();
  if (Transform* found = director.transform()->Find(track.binding())) return found->gameObject();
  LogWarning("PlayableDirector on {0}: track \"{1}\" binds \"{2}\", which is not there", director.gameObject()->name(),
             track.name(), track.binding());
  return nullptr;
}

std::unique_ptr<PlayableTrack> MakePlayable(PlayableDirector& director, TrackAsset& track) {
  switch (track.kind()) {
    case TrackKind::Animation: return MakeAnimationPlayable(track, Bind(director, track));
    case TrackKind::Audio: return MakeAudioPlayable(track, Bind(director, track));
    case TrackKind::Activation: return MakeActivationPlayable(track, Bind(director, track));
    // Takes no bound object: the director sends the markers to receivers on its own object.
    case TrackKind::Signal: return MakeSignalPlayable(track);
  }
  return nullptr;
}
}  // namespace

PlayableGraph::PlayableGraph(PlayableDirector& director, TimelineAsset& timeline) {
  for (TrackAsset* track : timeline.GetOutputTracks()) {
    // The flag is read only here, so a later change waits for RebuildGraph.
    if (track->muted()) continue;
    if (auto playable = MakePlayable(director, *track)) tracks_.push_back(std::move(playable));
  }
}

void PlayableGraph::Evaluate(const PlayableStep& step) {
  // A track's side effects may make the director drop this graph mid-loop; callers hold a
  // shared_ptr so that tracks_ outlives it.
  for (auto& track : tracks_) track->Evaluate(step);
}

bool PlayableGraph::LengthPending() const {
  for (const auto& track : tracks_) {
    // Muted tracks are not in the list, so their unloaded clips do not hold back the timeline's
    // end.
    if (track->LengthPending()) return true;
  }
  return false;
}

void PlayableGraph::SetPaused(bool paused) {
  // New playables have not been told of a pause, so the director calls this again after building.
  for (auto& track : tracks_) track->SetPaused(paused);
}

}  // namespace engine
