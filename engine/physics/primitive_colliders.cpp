// Box, sphere and plane colliders: their world shapes and template fields.
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Each WorldShape derives a ColliderShape from the collider's local fields and its transform:
// PlacedAt sets the kind, rotation and position, then box and sphere add halfExtents. The setters
// store the new value before calling MarkShapeChanged. A plane adds nothing, as its position and
// rotation define it fully.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The shape placed at `center` in the transform's local space.
ColliderShape PlacedAt(const Transform& t, ColliderShape::Kind kind, Vector3 center) {
  ColliderShape shape;
  shape.kind = kind;
  shape.rotation = t.rotation();
  // The centre is scaled before it is rotated: centre (1, 0, 0) at scale (2, 1, 1), under a
  // quarter turn that carries x onto y, is offset by (0, 2, 0).
  shape.position = t.position() + shape.rotation * Vector3::Scale(t.lossyScale(), center);
  return shape;
}

}  // namespace

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  MarkShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  MarkShapeChanged();
}

ColliderShape BoxCollider::WorldShape() const {
  ColliderShape shape = PlacedAt(*transform(), ColliderShape::Kind::Box, center_);
  // Abs keeps the extents non-negative under a mirroring scale: size (2, 4, 6) at scale (-1, 1,
  // 0.5) gives (1, 2, 1.5).
  shape.halfExtents = Abs(Vector3::Scale(size_, transform()->lossyScale())) * 0.5f;
  return shape;
}

void BoxCollider::ReadFields(const FieldReader& fields) {
  Collider::ReadFields(fields);
  center_ = fields.Vec3("center", center_);
  size_ = fields.Vec3("size", size_);
}

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeChanged();
}

ColliderShape SphereCollider::WorldShape() const {
  ColliderShape shape = PlacedAt(*transform(), ColliderShape::Kind::Sphere, center_);
  Vector3 scale = Abs(transform()->lossyScale());
  // A sphere keeps its radius in halfExtents.x alone, where the ray test reads it. Radius 0.5 at
  // scale (1, -3, 2) gives 1.5.
  shape.halfExtents.x = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
  return shape;
}

void SphereCollider::ReadFields(const FieldReader& fields) {
  Collider::ReadFields(fields);
  center_ = fields.Vec3("center", center_);
  radius_ = fields.Float("radius", radius_);
}

ColliderShape PlaneCollider::WorldShape() const {
  return PlacedAt(*transform(), ColliderShape::Kind::Plane, Vector3::Zero());
}

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<PlaneCollider>();
}

}  // namespace engine
