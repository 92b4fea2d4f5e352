// Contacts and triggers: which pairs of colliders touch, followed from one fixed step to the next.
//
// In every fixed step (the Physics stage, right after the collision world is brought up to date) the
// world finds the pairs of colliders whose shapes touch or overlap: the broadphase's pairs, then the
// exact shape test, with no dynamics (nothing is pushed apart; two planes never touch). Against the
// pairs of the step before, each pair gives enter (it is new), stay (it still touches) or exit (it no
// longer touches, or one of its colliders was disabled or destroyed). A pair with a trigger on either
// side is a trigger pair and calls the trigger hooks, otherwise the collision hooks; a pair keeps the
// kind it began with until it ends. Only pairs with a ContactReceiver on either object are followed
// (nobody else would hear them): a receiver added during a contact hears it enter at the next step.
//
// Order: pairs by their colliders' creation order (the older collider of each pair first, then the
// younger); each event goes to the ContactReceiver components of the older collider's object, then
// of the younger's, in component order, enabled or not (their counts follow the contacts either way).
// A receiver, object or collider destroyed by an earlier hook hears nothing more.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Collider;
class GameObject;

// Two colliders that touch, the older (smaller id) first.
struct TouchingPair {
  Collider* first = nullptr;
  Collider* second = nullptr;
};

// The contacts in progress between fixed steps, and the hooks that tell of their changes.
class ContactTracker {
 public:
  // Takes this step's touching pairs (in any order; a pair may come twice) and delivers enter, stay
  // and exit for them against the pairs of the last step.
  void Step(std::vector<TouchingPair> touching);

  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  struct Contact {
    ObjectId firstId = 0;
    ObjectId secondId = 0;
    Ref<Collider> first, second;
    Ref<GameObject> firstObject, secondObject;
    bool trigger = false;
  };
  enum class Phase { Enter, Stay, Exit };
  struct Change {
    Phase phase;
    Contact contact;
  };

  static Contact Begin(const TouchingPair& pair);
  static void Deliver(const Change& change);

  std::vector<Contact> contacts_;  // ordered by (firstId, secondId)
};

}  // namespace engine
