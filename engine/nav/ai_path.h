// AIPath: a character's path follower. It keeps the tuning a mover uses and the last path it got;
// it does not move its object. Paths are asked for through the Seeker on the same object, by
// SearchPath or, while canSearch is on, by itself every repathRate seconds.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/nav/path.h"

namespace engine {

enum class CloseToDestinationMode { Stop, ContinueToExactDestination };

class AIPath : public Component {
  ENGINE_COMPONENT("AIPath")

 public:
  float repathRate = 0.5f;          // seconds between automatic searches
  float slowdownDistance = 0.6f;    // start slowing down this far from the end
  float endReachedDistance = 0.2f;  // the end counts as reached this close
  CloseToDestinationMode whenCloseToDestination = CloseToDestinationMode::Stop;
  float rotationSpeed = 360;  // degrees per second
  float radius = 0.5f;
  float height = 2;
  float maxSpeed = 1;
  bool canSearch = true;  // search on its own every repathRate seconds
  bool canMove = true;
  // Where to go; (inf, inf, inf) is no destination, and then nothing is searched.
  Vector3 destination = Vector3::One() * kNoDestination;

  // Asks the seeker for a path from the object's position to destination. Nothing without a
  // destination; a warning without a Seeker.
  void SearchPath();
  bool pathPending() const { return path_pending_; }
  bool hasPath() const { return !path_.empty(); }
  // The waypoints of the last path found (empty after a failed search).
  const std::vector<Vector3>& path() const { return path_; }

  // Reads the tuning fields by their names; "whenCloseToDestination" is "Stop" or
  // "ContinueToExactDestination".
  void ReadFields(const FieldReader& fields) override;

 protected:
  void Update() override;

 private:
  static constexpr float kNoDestination = std::numeric_limits<float>::infinity();
  float since_search_ = 0;
  bool path_pending_ = false;
  std::vector<Vector3> path_;
};

}  // namespace engine
