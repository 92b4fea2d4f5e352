// Axis-aligned boxes: a centre and half sizes (extents) along the world axes.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/ray.h"
#include "engine/math/vector.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), extents(size_ * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }

  // Points on the faces count as inside.
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }

  void SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  // Grows the box just enough to hold p.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }

  // Slab test. True when the ray meets the box at or after its origin; *distance is then the
  // distance along the ray to where it enters, 0 for a ray that starts inside.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const {
    Vector3 lo = min(), hi = max();
    float t_enter = 0;
    float t_exit = INFINITY;
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float los[3] = {lo.x, lo.y, lo.z};
    const float his[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (dir[axis] == 0) {
        // Parallel to this slab: inside it everywhere or nowhere.
        if (origin[axis] < los[axis] || origin[axis] > his[axis]) return false;
        continue;
      }
      float inv = 1.0f / dir[axis];
      float t0 = (los[axis] - origin[axis]) * inv;
      float t1 = (his[axis] - origin[axis]) * inv;
      if (t0 > t1) std::swap(t0, t1);
      t_enter = std::max(t_enter, t0);
      t_exit = std::min(t_exit, t1);
      if (t_enter > t_exit) return false;
    }
    if (distance) *distance = t_enter;
    return true;
  }

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
