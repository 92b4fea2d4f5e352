// Ray casts: the world's broadphase finds the colliders whose boxes the ray crosses, and each is
// tested exactly against its shape. (Bullet's own ray–convex casts are approximate: on rays of a
// hundred units they report points a few hundredths off the surface and hits or misses at edges
// that are not there.)
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"
#include "engine/physics/ray_shape_test.h"

namespace engine {

namespace {

bool InLayerMask(int layer, int layer_mask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layer_mask) >> layer) & 1u) != 0;
}

// Tests every candidate the broadphase hands over; keeps the nearest hit, or all of them.
class RayHitCollector : public btBroadphaseRayCallback {
 public:
  RayHitCollector(const CollisionWorld::Impl& world, const Ray& ray, float length, int layer_mask, bool all)
      : world_(world), ray_(ray), length_(length), layer_mask_(layer_mask), all_(all) {
    // What the broadphase's ray walk needs (as btCollisionWorld::rayTest sets it up).
    const btVector3 direction = ToBullet(ray.direction);
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderBody& body = world_.bodies[object->getUserIndex()];
    // Destroyed colliders stay in the world until the end of their frame.
    if (!body.collider->IsAlive() || !InLayerMask(body.collider->gameObject()->layer(), layer_mask_)) return true;
    float reach = all_ || hits_.empty() ? length_ : hits_.front().distance;
    RayShapeHit shape_hit;
    if (!RayHitsShape(ray_, body.built, reach, &shape_hit)) return true;
    RaycastHit hit;
    hit.collider = body.collider;
    hit.distance = shape_hit.distance;
    hit.point = ray_.GetPoint(shape_hit.distance);
    hit.normal = shape_hit.normal;
    if (all_ || hits_.empty()) {
      hits_.push_back(hit);
    } else {
      hits_.front() = hit;
    }
    return true;
  }

  std::vector<RaycastHit>& hits() { return hits_; }

 private:
  const CollisionWorld::Impl& world_;
  Ray ray_;
  float length_;
  int layer_mask_;
  bool all_;
  std::vector<RaycastHit> hits_;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far along the ray a collider can still be met: past the box around every bounded shape and
// past every plane it crosses. The broadphase walk needs a finite end point.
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
  RayHitCollector collector(w, ray, length, layer_mask, all);
  w.broadphase.rayTest(ToBullet(ray.origin), ToBullet(ray.GetPoint(length)), collector);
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
