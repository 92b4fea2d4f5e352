// The collision world of one engine: a broadphase and shapes for every collider that is in play, with
// no dynamics. Colliders put themselves in and take themselves out as they are enabled and disabled;
// the world keeps each body in step with its collider's transform before every query and at the
// Physics stage, where it then delivers contacts and triggers (engine/physics/contacts.h). An engine
// service, torn down with its engine.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/math/ray.h"
#include "engine/physics/contacts.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Engine;

class CollisionWorld {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  explicit CollisionWorld(Engine& engine);
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // The current engine's world, made on first use; Find does not make one.
  static CollisionWorld& Current();
  static CollisionWorld* FindCurrent();

  void Add(Collider& collider);
  void Remove(Collider& collider);
  // The collider's own dimensions changed: its shape is rebuilt at the next sync.
  void MarkShapeChanged(Collider& collider);

  // Brings every body in line with its collider; returns at once when no transform and no collider
  // changed since the last sync.
  void Sync();

  // See Physics::Raycast and Physics::RaycastAll (engine/physics/physics.h).
  bool RaycastNearest(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

  // Every pair of live colliders whose world boxes overlap (the broadphase's pairs): where contacts
  // and triggers will start.
  void ForEachOverlappingPair(const std::function<void(Collider&, Collider&)>& visit);

  // The pairs of live colliders whose shapes touch or overlap now (after a sync), in no set order;
  // only pairs with a ContactReceiver on either object are tested.
  std::vector<TouchingPair> TouchingPairs();
  // One fixed step's contact pass, as the Physics stage runs it: sync, touching pairs, hooks.
  void StepContacts();
  // The contacts and triggers in progress since the last fixed step.
  int contactCount() const { return contacts_.contactCount(); }

  int colliderCount() const;

  struct Impl;  // the Bullet objects (engine/physics/bullet_world.h)

 private:
  Engine& engine_;
  int sync_system_ = 0;
  std::unique_ptr<Impl> impl_;
  ContactTracker contacts_;
};

}  // namespace engine
