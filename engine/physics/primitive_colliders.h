// The primitive collider shapes: box, sphere and infinite plane.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local space (so scaled by its lossy scale).
class BoxCollider : public Collider {
  ENGINE_COMPONENT("BoxCollider")

 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

  ColliderShape WorldShape() const override;
  // Reads "center" and "size" besides the collider's own fields.
  void ReadFields(const FieldReader& fields) override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

// A sphere of `radius` around `center` in local space; the radius scales by the largest component of
// the lossy scale, so a sphere stays a sphere.
class SphereCollider : public Collider {
  ENGINE_COMPONENT("SphereCollider")

 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape WorldShape() const override;
  // Reads "center" and "radius" besides the collider's own fields.
  void ReadFields(const FieldReader& fields) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

// The infinite plane through the object's position whose normal is the object's up. Rays hit it from
// either side; the hit normal faces the ray.
class PlaneCollider : public Collider {
  ENGINE_COMPONENT("PlaneCollider")

 public:
  ColliderShape WorldShape() const override;
};

// Registers the collider types for object templates. Idempotent.
void RegisterPhysicsComponents();

}  // namespace engine
