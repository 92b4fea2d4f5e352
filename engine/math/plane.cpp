// Plane construction and the ray test.
#include "engine/math/plane.h"

#include "engine/math/mathf.h"
#include "engine/math/ray.h"

namespace engine {

// normal is declared before distance, so it is already unit length when distance is computed from
// it.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

// d is stored as given, not rescaled by the length of inNormal.
Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float* enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  float hit = 0;
  // Compared with 0 the relative tolerance cannot pass, so only a virtually zero dot product
  // counts as parallel.
  const bool parallel = Mathf::Approximately(along, 0.0f);
  if (!parallel) hit = -GetDistanceToPoint(ray.origin) / along;
  if (enter) *enter = hit;
  return !parallel && hit > 0;
}

}  // namespace engine
