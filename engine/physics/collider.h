// Colliders: shapes on scene objects that ray casts find. A collider is in its engine's collision
// world while it is enabled on an active object; it takes its layer from its object and follows its
// transform (world position, rotation, lossy scale) without the caller doing anything.
#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class CollisionWorld;

// A collider's shape placed in the world, as the collision world builds it.
struct ColliderShape {
  enum class Kind { Box, Sphere, Plane };
  Kind kind = Kind::Box;
  Vector3 position;     // world centre (a plane: a point on it)
  Quaternion rotation;  // world rotation (a plane: its normal is rotation × up)
  Vector3 halfExtents;  // box: half sizes along its own axes; sphere: x is the radius; plane: unused
  bool operator==(const ColliderShape&) const = default;
};

// The world axis-aligned box around a placed shape (see Collider::bounds).
Bounds BoundsOf(const ColliderShape& shape);

class Collider : public Component {
 public:
  ~Collider() override;

  // Triggers are found by ray casts like any collider; the flag is kept for contacts to come.
  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger) { is_trigger_ = trigger; }

  // The world axis-aligned box around the shape as its transform is now (a rotated box: the box
  // around its corners; a plane: infinite along every axis it is not perpendicular to).
  Bounds bounds() const;

  // The shape in world space, from the transform as it is now.
  virtual ColliderShape WorldShape() const = 0;

  // Reads "isTrigger" (the template reader applies "enabled" to every component).
  void ReadFields(const FieldReader& fields) override;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when their own dimensions change, so the next query rebuilds the shape.
  void MarkShapeChanged();

 private:
  friend class CollisionWorld;
  CollisionWorld* world_ = nullptr;  // set while the collider is in a world
  int body_index_ = -1;              // the world's record of this collider
  bool is_trigger_ = false;
};

}  // namespace engine
