// Collision queries: ray casts against the colliders of the current engine.
//
// Every query first brings the collision world in step with the transforms (cheap when nothing moved).
// Only enabled colliders on active, live objects are hit, and only on layers in layerMask (bit n for
// layer n). A ray that starts inside a box or sphere does not hit it: the surface is found from
// outside only (a plane is found from either side). Distances are along the ray; a maxDistance of
// kInfinity reaches every collider.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

namespace Physics {

// The nearest hit within maxDistance; *hit (may be null) is filled only when there is one.
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers);
// Every collider the ray meets within maxDistance, once each, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers);

}  // namespace Physics
}  // namespace engine
