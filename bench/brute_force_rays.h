// The brute-force anchor of the ray-cast benchmarks: a slab test of the ray against every box, with
// the collision world's rules (a box the ray starts in is not hit; the nearest within reach wins).
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"

namespace benchrays {

struct BoxHit {
  int index = -1;  // into the boxes tested, -1 for none
  float distance = 0;
};

// Slab test of every box, with the ray's inverse direction worked out once.
inline BoxHit NearestBox(const std::vector<engine::Bounds>& boxes, const engine::Ray& ray,
                         float max_distance = std::numeric_limits<float>::infinity()) {
  const engine::Vector3 o = ray.origin;
  const engine::Vector3 inv{1 / ray.direction.x, 1 / ray.direction.y, 1 / ray.direction.z};  // ±inf on an axis it runs along
  BoxHit nearest;
  float best = max_distance;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    const engine::Vector3 lo = boxes[i].min(), hi = boxes[i].max();
    float tx0 = (lo.x - o.x) * inv.x, tx1 = (hi.x - o.x) * inv.x;
    float ty0 = (lo.y - o.y) * inv.y, ty1 = (hi.y - o.y) * inv.y;
    float tz0 = (lo.z - o.z) * inv.z, tz1 = (hi.z - o.z) * inv.z;
    float t_enter = std::max({std::min(tx0, tx1), std::min(ty0, ty1), std::min(tz0, tz1)});
    float t_exit = std::min({std::max(tx0, tx1), std::max(ty0, ty1), std::max(tz0, tz1)});
    // Entering at or before the origin: the ray starts inside, or the box is behind it.
    if (t_enter <= 0 || t_enter > t_exit || t_enter > best) continue;
    best = t_enter;
    nearest = {i, t_enter};
  }
  return nearest;
}

// The world boxes of colliders as they stand now, in order.
template <typename ColliderPointers>
std::vector<engine::Bounds> WorldBoxes(const ColliderPointers& colliders) {
  std::vector<engine::Bounds> boxes;
  boxes.reserve(colliders.size());
  for (const engine::Collider* collider : colliders) boxes.push_back(collider->bounds());
  return boxes;
}

}  // namespace benchrays
