// Path smoothing by subdivision and neighbour averaging.
#include "engine/nav/simple_smooth_modifier.h"

#include <algorithm>

#include "engine/core/field_reader.h"

namespace engine {

void SimpleSmoothModifier::ReadFields(const FieldReader& fields) {
  uniformLength = fields.Bool("uniformLength", uniformLength);
  maxSegmentLength = fields.Float("maxSegmentLength", maxSegmentLength);
  subdivisions = fields.Int("subdivisions", subdivisions);
  iterations = fields.Int("iterations", iterations);
  strength = fields.Float("strength", strength);
}

std::vector<Vector3> SimpleSmoothModifier::Subdivide(const std::vector<Vector3>& path) const {
  std::vector<Vector3> out;
  if (uniformLength) {
    // Points every `step` along the whole path; the distance left over at a corner carries into the
    // next segment, so the spacing stays even around corners.
    const float step = std::max(maxSegmentLength, 0.005f);
    float along = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const float length = Vector3::Distance(path[i], path[i + 1]);
      while (along < length) {
        out.push_back(Vector3::LerpUnclamped(path[i], path[i + 1], along / length));
        along += step;
      }
      along -= length;
    }
  } else {
    const int pieces = 1 << std::clamp(subdivisions, 0, 10);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      for (int k = 0; k < pieces; ++k) {
        out.push_back(Vector3::LerpUnclamped(path[i], path[i + 1], static_cast<float>(k) / pieces));
      }
    }
  }
  out.push_back(path.back());
  return out;
}

std::vector<Vector3> SimpleSmoothModifier::Apply(const std::vector<Vector3>& path) const {
  if (path.size() < 3) return path;
  std::vector<Vector3> points = Subdivide(path);
  for (int it = 0; it < iterations; ++it) {
    // Each point moves towards its neighbours as they were before this pass.
    Vector3 previous = points[0];
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      const Vector3 original = points[i];
      points[i] = Vector3::LerpUnclamped(original, (previous + points[i + 1]) * 0.5f, strength);
      previous = original;
    }
  }
  return points;
}

}  // namespace engine
