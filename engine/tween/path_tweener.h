// A path tweener: moves a transform's world position along a path through waypoints (tween_path.h).
// The path starts where the target is when the tween starts and then passes through each waypoint
// in order (a closed path returns to that start); the share of the path walked follows the ease.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"

namespace engine {
class Transform;
}  // namespace engine

namespace engine::tween {

struct PathOptions {
  PathType type = PathType::CatmullRom;
  bool closed = false;
  int resolution = 10;  // samples per segment when measuring the path's length
  // Turn the target to look along the path as it moves: with look_ahead 0 along the path's
  // direction where it is, else towards the point that share (0..1) of the path further on.
  bool orient = false;
  float look_ahead = 0;
};

std::shared_ptr<Tween> Path(Transform& target, std::vector<Vector3> waypoints, float duration,
                            PathOptions options = {});

}  // namespace engine::tween
