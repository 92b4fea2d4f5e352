// TrackAsset: one track of a timeline, what it does over the timeline's time.
//
//   Animation:  poses the bound object with clips of its Animation component, each from a start time
//               for the clip's length.
//   Audio:      plays audio clips through the bound object's AudioSource, each from a start time.
//   Activation: the bound object is active during its spans and inactive outside them.
//   Signal:     markers at times, sent to the director's object as time passes them.
//
// The binding is a path of child names from the director's object ("" is that object itself). The
// muted flag is read when the director builds its graph: a change counts from the next RebuildGraph.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

enum class TrackKind { Animation, Audio, Activation, Signal };

// The kind named in content ("Animation", "Audio", "Activation", "Signal"), or false.
bool TrackKindFromName(const std::string& name, TrackKind* kind);
const char* TrackKindName(TrackKind kind);

// A clip on an animation or audio track. Animation clips are named in the bound Animation; audio clips
// by content key (loaded when the director wakes) or given directly.
struct TrackClip {
  std::string clip;
  double start = 0;
  // Filled when known: the animation clip's or the audio clip's length; 0 until then.
  double length = 0;
  std::shared_ptr<const AudioClip> audio;

  double end() const { return start + length; }
};

// An activation span, [start, end).
struct ActivationSpan {
  double start = 0;
  double end = 0;
};

struct SignalMarker {
  double time = 0;
  std::string name;
};

class TrackAsset {
 public:
  TrackAsset(std::string name, TrackKind kind) : name_(std::move(name)), kind_(kind) {}

  const std::string& name() const { return name_; }
  TrackKind kind() const { return kind_; }
  bool muted() const { return muted_; }
  // Takes effect at the director's next RebuildGraph.
  void SetMuted(bool muted) { muted_ = muted; }

  const std::string& binding() const { return binding_; }
  void SetBinding(std::string path) { binding_ = std::move(path); }

  // Clips (Animation, Audio) kept in start order.
  const std::vector<TrackClip>& clips() const { return clips_; }
  std::vector<TrackClip>& clips() { return clips_; }
  void AddClip(TrackClip clip);
  // Spans (Activation).
  const std::vector<ActivationSpan>& spans() const { return spans_; }
  void AddSpan(ActivationSpan span);
  // Markers (Signal) kept in time order; markers at the same time keep the order they were added.
  const std::vector<SignalMarker>& markers() const { return markers_; }
  void AddMarker(SignalMarker marker);

  // The latest time anything on the track happens (clip ends as far as their lengths are known).
  double end() const;

 private:
  std::string name_;
  TrackKind kind_;
  bool muted_ = false;
  std::string binding_;
  std::vector<TrackClip> clips_;
  std::vector<ActivationSpan> spans_;
  std::vector<SignalMarker> markers_;
};

}  // namespace engine
