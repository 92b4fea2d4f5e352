// SimpleSmoothModifier: rounds a seeker's paths. The path is first cut into pieces (each no longer
// than maxSegmentLength with uniformLength, else each segment into 2^subdivisions equal pieces), then
// each inner point is pulled towards the middle of its neighbours by `strength`, `iterations` times.
// The first and last points never move.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class SimpleSmoothModifier : public Component {
  ENGINE_COMPONENT("SimpleSmoothModifier")

 public:
  bool uniformLength = true;
  float maxSegmentLength = 2;  // with uniformLength; at least 0.005 in use
  int subdivisions = 2;        // without uniformLength; 0..10 in use
  int iterations = 2;
  float strength = 0.5f;  // 0 keeps the points, 1 puts each on its neighbours' middle

  // The smoothed copy of path (a path of fewer than three points comes back as it is).
  std::vector<Vector3> Apply(const std::vector<Vector3>& path) const;

  // Reads "uniformLength", "maxSegmentLength", "subdivisions", "iterations" and "strength".
  void ReadFields(const FieldReader& fields) override;

 private:
  std::vector<Vector3> Subdivide(const std::vector<Vector3>& path) const;
};

}  // namespace engine
