// An infinite plane: the points p with Dot(normal, p) + distance = 0.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Ray;

struct Plane {
  Vector3 normal{0, 1, 0};  // unit length
  float distance = 0;       // along the normal from the plane to the origin

  constexpr Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint);
  Plane(Vector3 inNormal, float d);
  // The plane through three points, with normal Cross(b - a, c - a) normalized.
  Plane(Vector3 a, Vector3 b, Vector3 c);

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
  bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
  Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
  Plane flipped() const { return Plane(-normal, -distance); }

  // True when the ray meets the plane ahead of its origin; *enter (when given) is the distance along
  // the ray, 0 for a ray parallel to the plane, negative for a plane behind the ray.
  bool Raycast(const Ray& ray, float* enter) const;
};

}  // namespace engine
