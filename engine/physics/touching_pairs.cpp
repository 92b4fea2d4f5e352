// The collision world's narrow phase: which broadphase pairs really touch, by Bullet's shape tests.
#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_receiver.h"

namespace engine {

namespace {

Collider* ColliderOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

// A manifold also keeps points a little apart (within Bullet's contact threshold): only points at or
// below zero distance are a touch.
bool Touches(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() <= 0) return true;
  }
  return false;
}

bool Listened(const btCollisionObject* object) {
  const GameObject* go = ColliderOf(object)->gameObject();
  return go && go->GetComponent<ContactReceiver>() != nullptr;
}

// The exact test runs only for pairs that a receiver hears: a scene of colliders kept for ray casts
// (scenery on its ground) pays for no shape tests.
void ListenedPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (Listened(a) || Listened(b)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

std::vector<TouchingPair> CollisionWorld::TouchingPairs() {
  Sync();
  Impl& w = *impl_;
  std::vector<TouchingPair> touching;
  if (w.bodies.size() < 2) return touching;
  w.world.computeOverlappingPairs();
  // Only this step's points count: a manifold would keep older ones until they drift apart.
  const int kept = w.dispatcher.getNumManifolds();
  for (int i = 0; i < kept; ++i) w.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  w.dispatcher.setNearCallback(&ListenedPairsOnly);
  w.dispatcher.dispatchAllCollisionPairs(w.world.getPairCache(), w.world.getDispatchInfo(), &w.dispatcher);
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *w.dispatcher.getManifoldByIndexInternal(i);
    if (!Touches(manifold)) continue;
    Collider* a = ColliderOf(manifold.getBody0());
    Collider* b = ColliderOf(manifold.getBody1());
    if (!a->IsAlive() || !b->IsAlive()) continue;
    touching.push_back(a->id() < b->id() ? TouchingPair{a, b} : TouchingPair{b, a});
  }
  return touching;
}

void CollisionWorld::StepContacts() {
  // Nobody to tell and nothing to end: the step only keeps the world in line for ray casts.
  if (ContactReceiver::liveCount() == 0 && contacts_.contactCount() == 0) {
    Sync();
    return;
  }
  contacts_.Step(TouchingPairs());
}

}  // namespace engine
