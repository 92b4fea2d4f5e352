// PlayableDirector: plays a timeline (engine/anim/timeline_asset.h) on its object and the objects its
// tracks bind.
//
// Play builds the playback graph from the timeline's tracks (reading their muted flags) when there is
// none, and plays from the current time; Pause holds time and pauses the audio the graph plays; Resume
// goes on from there; Stop frees the graph: time back to 0, nothing sounding, the root speed back to 1.
// RebuildGraph builds the graph afresh from the tracks as they are now, keeping time, state and root
// speed: that is how a changed muted flag takes effect.
//
// While playing and enabled, time advances in the Animation stage (step 6) by the scaled dt × the root
// playable's speed (0 holds it where it is, audio paused). At the end of the timeline the wrap mode
// decides: None stops, Hold stays at the end (still playing), Loop goes on from the start. Signal
// markers passed in a frame are delivered in time order, every one passed, once each; after a wrap
// the markers of the new lap count again (a frame longer than a whole lap passes each marker once).
#pragma once

#include <memory>

#include "engine/anim/timeline_asset.h"
#include "engine/core/component.h"

namespace engine {

class PlayableGraph;

enum class PlayState { Paused, Playing };
enum class DirectorWrapMode { Hold, Loop, None };

// The wrap mode named in content ("Hold", "Loop", "None"), or false.
bool DirectorWrapModeFromName(const std::string& name, DirectorWrapMode* mode);

class PlayableDirector : public Component {
  ENGINE_COMPONENT("PlayableDirector")

 public:
  PlayableDirector();
  ~PlayableDirector() override;

  TimelineAsset* timeline() { return timeline_.get(); }
  // Replaces the timeline; a graph built from the old one is freed (as by Stop).
  void SetTimeline(std::unique_ptr<TimelineAsset> timeline);

  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  DirectorWrapMode wrapMode() const { return wrap_mode_; }
  void SetWrapMode(DirectorWrapMode mode) { wrap_mode_ = mode; }

  void Play();
  void Pause();
  void Resume();
  void Stop();
  PlayState state() const { return state_; }

  double time() const { return time_; }
  // Moves to `seconds` (clamped to 0..duration) and poses the bound objects there; markers
  // skipped over are not sent.
  void SetTime(double seconds);
  double duration() const;

  void RebuildGraph();
  bool hasGraph() const { return graph_ != nullptr; }
  double rootPlayableSpeed() const { return root_speed_; }
  void SetRootPlayableSpeed(double speed);

  // Reads "playOnAwake", "wrapMode" and the timeline ("duration", "tracks").
  void ReadFields(const FieldReader& fields) override;

  // The Animation stage: moves time on by `dt` (already scaled) × the root speed.
  void Advance(double dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildGraph();
  // Moves from time_ to `to` within one lap (to <= duration) and evaluates the graph.
  void MoveWithinLap(double to);
  void ReachEnd(double overshoot);
  void LoadAudioClips();

  std::unique_ptr<TimelineAsset> timeline_;
  std::unique_ptr<PlayableGraph> graph_;
  PlayState state_ = PlayState::Paused;
  DirectorWrapMode wrap_mode_ = DirectorWrapMode::Hold;
  double time_ = 0;
  double root_speed_ = 1;
  bool play_on_awake_ = true;
  bool stage_registered_ = false;
};

}  // namespace engine
