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
// markers passed in a frame are delivered after the frame's evaluation, in time order, every one
// passed, once each, to the components of the director's object that implement TimelineSignalReceiver
// (engine/anim/timeline_signal_receiver.h); after a wrap the markers of the new lap count again (the
// whole laps a very long frame skips over are not played one by one). Markers at the time playing
// starts from (0, or where SetTime put it) count.
//
// playOnAwake (the default) plays at Start, when the objects the tracks bind are all there. Without an
// authored duration the timeline ends where its tracks' clips end, and not while one of those clips
// has no length yet (still loading from content, or missing).
#pragma once

#include <memory>
#include <string>
#include <vector>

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

  // Moves time on by `dt` (already scaled) × the root speed, as a frame does.
  void Advance(double dt);
  // The Animation stage: Advance by the frame's scaled dt.
  void StepFrame();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildGraph();
  // Evaluates the graph from time_ to `to` (within the lap), collecting the markers passed.
  void MoveTo(double to, std::vector<SignalMarker>* signals);
  // At the end with `overshoot` left over: true when the wrap mode stops the director.
  bool Wrap(double overshoot, std::vector<SignalMarker>* signals);
  void SendSignals(const std::vector<SignalMarker>& signals);
  // Poses the bound objects at time_ without passing markers.
  void Pose();
  // The graph's audio holds unless playing, enabled and at a root speed above 0.
  void ApplyPause();

  std::unique_ptr<TimelineAsset> timeline_;
  std::shared_ptr<PlayableGraph> graph_;
  PlayState state_ = PlayState::Paused;
  DirectorWrapMode wrap_mode_ = DirectorWrapMode::Hold;
  double time_ = 0;
  double root_speed_ = 1;
  bool jumped_ = true;  // time did not arrive at time_ by moving on: markers at it still count
  bool play_on_awake_ = true;
};

}  // namespace engine
