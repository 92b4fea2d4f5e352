// Ray against box (slabs in the box's own frame), sphere and plane, in closed form.
#include "engine/physics/ray_shape_test.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// RayHitsShape picks a test by kind, and each test solves for the distance t along the ray. All
// three accept t only above zero and up to max_distance, and write *hit only on success. The
// sphere formula, and reading t as a length, rely on ray.direction being a unit vector. The box is
// solved in its own frame and its normal rotated back, while sphere and plane stay in world space.
bool RayHitsBox(const Ray& ray, const ColliderShape& box, float max_distance, RayShapeHit* hit) {
  Quaternion to_local = Quaternion::Inverse(box.rotation);
  Vector3 o = to_local * (ray.origin - box.position);
  Vector3 d = to_local * ray.direction;
  const float origin[3] = {o.x, o.y, o.z};
  const float dir[3] = {d.x, d.y, d.z};
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  float t_enter = -std::numeric_limits<float>::infinity();
  float t_exit = std::numeric_limits<float>::infinity();
  int enter_axis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces never crosses them, so it must already lie between
    // them; dividing by zero here could yield NaN.
    if (dir[axis] == 0) {
      if (std::fabs(origin[axis]) > half[axis]) return false;
      continue;
    }
    float inv = 1.0f / dir[axis];
    float t0 = (-half[axis] - origin[axis]) * inv;
    float t1 = (half[axis] - origin[axis]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    // The latest entry over the axes is where the ray gets inside every slab. For half extents of
    // 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives entry 2 and exit 4, so the hit is at 2
    // with normal (-1, 0, 0).
    if (t0 > t_enter) {
      t_enter = t0;
      enter_axis = axis;
    }
    t_exit = std::min(t_exit, t1);
  }
  // Entering at or before the origin means the ray starts inside (or on) the box.
  if (enter_axis < 0 || t_enter > t_exit || t_enter <= 0 || t_enter > max_distance) return false;
  Vector3 local_normal;
  float outward = dir[enter_axis] > 0 ? -1.0f : 1.0f;
  (enter_axis == 0 ? local_normal.x : enter_axis == 1 ? local_normal.y : local_normal.z) = outward;
  hit->distance = t_enter;
  hit->normal = box.rotation * local_normal;
  return true;
}

bool RayHitsSphere(const Ray& ray, const ColliderShape& sphere, float max_distance, RayShapeHit* hit) {
  float radius = sphere.halfExtents.x;
  Vector3 from_centre = ray.origin - sphere.position;
  float b = Vector3::Dot(from_centre, ray.direction);
  float c = Vector3::Dot(from_centre, from_centre) - radius * radius;
  if (c <= 0) return false;  // starts inside or on the surface
  // From 5 units away, aimed at the centre of a sphere of radius 2, b is -5, c is 21 and the
  // discriminant 4, so t is 5 - 2 = 3. A negative discriminant means the line misses.
  float discriminant = b * b - c;
  if (discriminant < 0) return false;
  float t = -b - std::sqrt(discriminant);
  if (t <= 0 || t > max_distance) return false;
  hit->distance = t;
  hit->normal = (ray.GetPoint(t) - sphere.position).Normalized();
  return true;
}

bool RayHitsPlane(const Ray& ray, const ColliderShape& plane, float max_distance, RayShapeHit* hit) {
  Vector3 normal = plane.rotation * Vector3::Up();
  float approach = Vector3::Dot(normal, ray.direction);
  // A parallel ray counts as a miss even when it runs within the plane.
  if (approach == 0) return false;
  float t = Vector3::Dot(normal, plane.position - ray.origin) / approach;
  if (t <= 0 || t > max_distance) return false;
  hit->distance = t;
  hit->normal = approach < 0 ? normal : -normal;
  return true;
}

}  // namespace

bool RayHitsShape(const Ray& ray, const ColliderShape& shape, float max_distance, RayShapeHit* hit) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return RayHitsBox(ray, shape, max_distance, hit);
    case ColliderShape::Kind::Sphere:
      return RayHitsSphere(ray, shape, max_distance, hit);
    case ColliderShape::Kind::Plane:
      return RayHitsPlane(ray, shape, max_distance, hit);
  }
  return false;
}

}  // namespace engine
