// Ray casts: the filtered Bullet ray test behind Physics::Raycast and Physics::RaycastAll.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

bool InLayerMask(int layer, int layer_mask) {
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(layer_mask) >> layer & 1u) != 0;
}

// Collects the nearest hit, or the nearest hit on each collider, of the colliders the mask allows.
class RayHitCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayHitCollector(const Ray& ray, float length, int layer_mask, bool all)
      : ray_(ray), length_(length), layer_mask_(layer_mask), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* collider = static_cast<Collider*>(object->getUserPointer());
    // Destroyed colliders stay in the world until the end of their frame.
    return collider->IsAlive() && InLayerMask(collider->gameObject()->layer(), layer_mask_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) override {
    const btCollisionObject* object = result.m_collisionObject;
    btVector3 normal = normal_in_world_space ? result.m_hitNormalLocal
                                             : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = static_cast<Collider*>(object->getUserPointer());
    hit.distance = result.m_hitFraction * length_;
    hit.point = ray_.GetPoint(hit.distance);
    hit.normal = FromBullet(normal).Normalized();
    m_collisionObject = object;
    if (!all_) {
      hits_.assign(1, hit);
      m_closestHitFraction = result.m_hitFraction;  // later candidates must be nearer
      return result.m_hitFraction;
    }
    // A plane is tested as two triangles, so one collider may report twice: keep its nearest.
    auto same = std::find_if(hits_.begin(), hits_.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
    if (same == hits_.end()) {
      hits_.push_back(hit);
    } else if (hit.distance < same->distance) {
      *same = hit;
    }
    return m_closestHitFraction;
  }

  std::vector<RaycastHit>& hits() { return hits_; }

 private:
  Ray ray_;
  float length_;
  int layer_mask_;
  bool all_;
  std::vector<RaycastHit> hits_;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far along the ray a collider can still be met: past the box around every bounded shape and
// past every plane it crosses. Bullet needs a finite end point.
float Reach(const CollisionWorld::Impl& w, const Ray& ray) {
  float reach = 0;
  if (w.has_bounded) reach = Vector3::Distance(ray.origin, w.bounded.center) + w.bounded.extents.Magnitude();
  for (const ColliderShape& plane : w.planes) {
    Vector3 normal = plane.rotation * Vector3::Up();
    float approach = Vector3::Dot(normal, ray.direction);
    if (approach == 0) continue;
    float t = Vector3::Dot(normal, plane.position - ray.origin) / approach;
    if (t > 0) reach = std::max(reach, t);
  }
  return reach > 0 ? reach * 1.01f + 1 : 0;
}

std::vector<RaycastHit> RayTest(CollisionWorld::Impl& w, const Ray& ray, float max_distance, int layer_mask,
                                bool all) {
  if (!Finite(ray.origin) || ray.direction == Vector3::Zero() || !(max_distance > 0)) return {};
  float length = std::min(max_distance, Reach(w, ray));
  if (!(length > 0) || !std::isfinite(length)) return {};
  RayHitCollector collector(ray, length, layer_mask, all);
  w.world.rayTest(ToBullet(ray.origin), ToBullet(ray.GetPoint(length)), collector);
  std::vector<RaycastHit> hits = std::move(collector.hits());
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace

bool CollisionWorld::RaycastNearest(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) {
  Sync();
  std::vector<RaycastHit> hits = RayTest(*impl_, ray, maxDistance, layerMask, false);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> CollisionWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  Sync();
  return RayTest(*impl_, ray, maxDistance, layerMask, true);
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask) {
  CollisionWorld* world = CollisionWorld::FindCurrent();
  return world && world->RaycastNearest(ray, maxDistance, layerMask, hit);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  CollisionWorld* world = CollisionWorld::FindCurrent();
  return world ? world->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

}  // namespace Physics
}  // namespace engine
