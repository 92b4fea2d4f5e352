// Colliders: membership of the collision world and world bounds.
#include "engine/physics/collider.h"

#include <cmath>
#include <limits>

#include "engine/core/field_reader.h"
#include "engine/physics/collision_world.h"

namespace engine {

Bounds BoundsOf(const ColliderShape& shape) {
  Bounds b;
  b.center = shape.position;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Each world half extent is the sum of the box axes' reach along that world axis.
      Vector3 axes[3] = {shape.rotation * Vector3::Right(), shape.rotation * Vector3::Up(),
                         shape.rotation * Vector3::Forward()};
      const float h[3] = {shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z};
      for (int i = 0; i < 3; ++i) {
        b.extents.x += std::fabs(axes[i].x) * h[i];
        b.extents.y += std::fabs(axes[i].y) * h[i];
        b.extents.z += std::fabs(axes[i].z) * h[i];
      }
      break;
    }
    case ColliderShape::Kind::Sphere:
      b.extents = Vector3::One() * shape.halfExtents.x;
      break;
    case ColliderShape::Kind::Plane: {
      // Flat only along an axis the normal points along; unbounded everywhere else.
      constexpr float kUnbounded = std::numeric_limits<float>::infinity();
      Vector3 n = shape.rotation * Vector3::Up();
      auto reach = [&](float along_normal) { return std::fabs(along_normal) > 1 - 1e-6f ? 0 : kUnbounded; };
      b.extents = {reach(n.x), reach(n.y), reach(n.z)};
      break;
    }
  }
  return b;
}

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

Bounds Collider::bounds() const { return BoundsOf(WorldShape()); }

void Collider::ReadFields(const FieldReader& fields) { is_trigger_ = fields.Bool("isTrigger", false); }

void Collider::OnEnable() { CollisionWorld::Current().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::MarkShapeChanged() {
  if (world_) world_->MarkShapeChanged(*this);
}

}  // namespace engine
