// Tracks: kind names, keeping clips and markers in time order, and where a track ends.
#include "engine/anim/track_asset.h"

#include <algorithm>

namespace engine {

namespace {
struct NamedKind {
  TrackKind kind;
  const char* name;
};
constexpr NamedKind kKinds[] = {
    {TrackKind::Animation, "Animation"},
    {TrackKind::Audio, "Audio"},
    {TrackKind::Activation, "Activation"},
    {TrackKind::Signal, "Signal"},
};
}  // namespace

// `*kind` is written only on a match; after false the caller's variable is as it was, possibly
// uninitialized.
bool TrackKindFromName(const std::string& name, TrackKind* kind) {
  for (const NamedKind& k : kKinds) {
    if (name == k.name) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

const char* TrackKindName(TrackKind kind) {
  for (const NamedKind& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

void TrackAsset::AddClip(TrackClip clip) {
  // Finds the first clip starting strictly later, so equal starts keep the order they were added:
  // with starts 0, 2, 5 a new 2 goes in at index 2.
  auto at = std::upper_bound(clips_.begin(), clips_.end(), clip.start,
                             [](double start, const TrackClip& c) { return start < c.start; });
  clips_.insert(at, std::move(clip));
}

// Spans stay in the order added, unlike clips and markers.
void TrackAsset::AddSpan(ActivationSpan span) { spans_.push_back(span); }

void TrackAsset::AddMarker(SignalMarker marker) {
  auto at = std::upper_bound(markers_.begin(), markers_.end(), marker.time,
                             [](double time, const SignalMarker& m) { return time < m.time; });
  markers_.insert(at, std::move(marker));
}

double TrackAsset::end() const {
  double end = 0;
  // Every clip is checked because the last to start need not end last: one from 0 lasting 10
  // outlasts one from 5 lasting 2.
  for (const TrackClip& clip : clips_) end = std::max(end, clip.end());
  for (const ActivationSpan& span : spans_) end = std::max(end, span.end);
  for (const SignalMarker& marker : markers_) end = std::max(end, marker.time);
  return end;
}

}  // namespace engine
