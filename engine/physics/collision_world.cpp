// The collision world: bodies in and out, keeping them in step with their colliders, broadphase pairs.
#include "engine/physics/collision_world.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_world.h"

namespace engine {

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
      // Without a margin the box is exactly its half extents, however small.
      box->setMargin(0);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(shape.halfExtents.x);
    case ColliderShape::Kind::Plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  return nullptr;
}

bool SameDimensions(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents;
}

}  // namespace

CollisionWorld::Impl::~Impl() {
  // The bodies go before the Bullet world that still lists them.
  for (ColliderBody& body : bodies) {
    world.removeCollisionObject(body.object.get());
    body.collider->world_ = nullptr;
    body.collider->body_index_ = -1;
  }
  bodies.clear();
}

bool CollisionWorld::Impl::Update(ColliderBody& body) {
  body.dimensions_changed = false;
  ColliderShape now = body.collider->WorldShape();
  if (body.shape && now == body.built) return false;
  if (!body.shape || !SameDimensions(now, body.built)) {
    std::unique_ptr<btCollisionShape> shape = MakeShape(now);
    body.object->setCollisionShape(shape.get());
    body.shape = std::move(shape);  // the old shape goes only once the object no longer uses it
  }
  body.object->setWorldTransform(btTransform(ToBullet(now.rotation), ToBullet(now.position)));
  body.built = now;
  body.bounds = BoundsOf(now);
  if (body.object->getBroadphaseHandle()) world.updateSingleAabb(body.object.get());
  return true;
}

void CollisionWorld::Impl::GatherExtent() {
  has_bounded = false;
  planes.clear();
  for (const ColliderBody& body : bodies) {
    if (body.built.kind == ColliderShape::Kind::Plane) {
      planes.push_back(body.built);
    } else {
      IncludeInExtent(body.bounds);
    }
  }
}

void CollisionWorld::Impl::IncludeInExtent(const Bounds& box) {
  if (!has_bounded) {
    bounded = box;
    has_bounded = true;
    return;
  }
  bounded.Encapsulate(box.min());
  bounded.Encapsulate(box.max());
}

CollisionWorld::CollisionWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  sync_system_ = engine_.AddSystem(FrameStage::Physics, [this] { StepContacts(); });
}

CollisionWorld::~CollisionWorld() { engine_.RemoveSystem(sync_system_); }

CollisionWorld& CollisionWorld::Current() { return Engine::Current().services().Get<CollisionWorld>(); }

CollisionWorld* CollisionWorld::FindCurrent() {
  return Engine::HasCurrent() ? Engine::Current().services().Find<CollisionWorld>() : nullptr;
}

void CollisionWorld::Add(Collider& collider) {
  if (collider.world_) return;
  ColliderBody body;
  body.collider = &collider;
  body.transform = collider.transform();
  body.object = std::make_unique<btCollisionObject>();
  body.object->setUserPointer(&collider);
  body.object->setUserIndex(static_cast<int>(impl_->bodies.size()));  // the ray casts' way to the body
  impl_->Update(body);
  impl_->world.addCollisionObject(body.object.get());
  collider.world_ = this;
  collider.body_index_ = static_cast<int>(impl_->bodies.size());
  impl_->bodies.push_back(std::move(body));
  impl_->changed = true;
}

void CollisionWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  auto& bodies = impl_->bodies;
  int index = collider.body_index_;
  impl_->world.removeCollisionObject(bodies[index].object.get());
  if (index != static_cast<int>(bodies.size()) - 1) {
    bodies[index] = std::move(bodies.back());
    bodies[index].collider->body_index_ = index;
    bodies[index].object->setUserIndex(index);
  }
  bodies.pop_back();
  collider.world_ = nullptr;
  collider.body_index_ = -1;
  impl_->changed = true;
}

void CollisionWorld::MarkShapeChanged(Collider& collider) {
  if (collider.world_ != this) return;
  impl_->bodies[collider.body_index_].dimensions_changed = true;
  impl_->changed = true;
}

namespace {

// Whether the transform or one of its parents changed after `stamp`.
bool MovedSince(const Transform* transform, std::uint64_t stamp) {
  for (; transform; transform = transform->parent()) {
    if (transform->changedAt() > stamp) return true;
  }
  return false;
}

}  // namespace

void CollisionWorld::Sync() {
  Impl& w = *impl_;
  std::uint64_t stamp = Transform::ChangeStamp();
  if (!w.changed && stamp == w.synced_stamp) return;
  // The extent only bounds how far a ray is followed, so a box that grows to take in what moved stays
  // right; it is gathered afresh (shrinking again) when bodies come, go or change shape, or a plane moves.
  bool regather = w.changed;
  for (ColliderBody& body : w.bodies) {
    if (!body.dimensions_changed && !MovedSince(body.transform, w.synced_stamp)) continue;
    if (!w.Update(body)) continue;
    if (body.built.kind == ColliderShape::Kind::Plane) {
      regather = true;
    } else {
      w.IncludeInExtent(body.bounds);
    }
  }
  if (regather) w.GatherExtent();
  w.changed = false;
  w.synced_stamp = stamp;
}

void CollisionWorld::ForEachOverlappingPair(const std::function<void(Collider&, Collider&)>& visit) {
  Sync();
  impl_->world.computeOverlappingPairs();
  btBroadphasePairArray& pairs = impl_->world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
    const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
    // The pair cache drops pairs that came apart a few at a time, so check the boxes again.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    auto* a = static_cast<Collider*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<Collider*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (a->IsAlive() && b->IsAlive()) visit(*a, *b);
  }
}

int CollisionWorld::colliderCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace engine
