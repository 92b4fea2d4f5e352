// Exact ray tests against one placed collider shape.
#pragma once

#include "engine/math/ray.h"
#include "engine/physics/collider.h"

namespace engine {

struct RayShapeHit {
  float distance = 0;
  Vector3 normal;  // unit, facing the ray
};

// True when the ray meets the shape's surface after its origin and within max_distance. A ray that
// starts inside (or on) a box or sphere does not hit it; a plane is hit from either side.
bool RayHitsShape(const Ray& ray, const ColliderShape& shape, float max_distance, RayShapeHit* hit);

}  // namespace engine
