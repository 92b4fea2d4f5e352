// The Bullet side of the collision world, shared by its source files only.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_world.h"

namespace engine {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// One collider's Bullet object and the shape it was last built from.
struct ColliderBody {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, kept at hand for the sync's walk
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape built;  // what object and shape show, valid once shape is set
  Bounds bounds;        // BoundsOf(built)
  bool dimensions_changed = false;  // the collider's own size or centre changed since the last sync
};

struct CollisionWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  std::vector<ColliderBody> bodies;  // Collider::body_index_ indexes this
  bool changed = true;               // a body was added, removed or reshaped since the last sync
  std::uint64_t synced_stamp = 0;    // Transform::ChangeStamp() at the last sync

  // Kept by each sync for clipping rays of unbounded length: the box around every bounded shape,
  // and the planes.
  bool has_bounded = false;
  Bounds bounded;
  std::vector<ColliderShape> planes;

  ~Impl();
  // Builds or moves body's Bullet object to its collider's shape as it is now; false when it was
  // already there.
  bool Update(ColliderBody& body);
  // The box around the bounded shapes and the list of planes, from the bodies as built.
  void GatherExtent();
  // Grows the box around the bounded shapes to take in `box`.
  void IncludeInExtent(const Bounds& box);
};

}  // namespace engine
