// A path through points, walked at constant speed: linear segments or a Catmull-Rom spline (which
// passes through every point), open or closed (a closed path runs from the last point back to the
// first). The walk is by share of the path's length, measured once on `resolution` samples per segment.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  // points: at least one (a single point is a path that stays there).
  TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution);

  // The point `share` (0..1, clamped) of the way along; 0 is the first point, 1 the last (closed:
  // the first again).
  Vector3 PointAt(float share) const;
  float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  bool closed() const { return closed_; }

 private:
  // Point at u (0..1) along segment `segment`, which runs from points_[segment] to the next one.
  Vector3 SegmentPoint(int segment, float u) const;
  // A control point by index, wrapping on a closed path and mirrored past the ends of an open one,
  // so the spline's end segments have a tangent to follow.
  Vector3 Control(int index) const;

  std::vector<Vector3> points_;
  PathType type_;
  bool closed_;
  int resolution_;
  int segments_;
  std::vector<float> lengths_;  // length from the start to each sample, resolution_ samples a segment
};

}  // namespace engine
