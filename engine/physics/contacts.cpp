// Contacts between fixed steps: the merge of last step's pairs with this step's, and the hooks.
#include "engine/physics/contacts.h"

#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"

namespace engine {

namespace {

// Step turns the touching pairs into an ordered, duplicate-free list and walks it beside
// contacts_, queueing a Change for each pair on either side. Deliver then picks the hook for the
// change and Notify calls it on both objects. PairBefore and the key comparisons in Step must use
// the same id order, or the merge would report false exits and enters. Hooks run only once
// contacts_ holds the new list, and they work from copied Contacts, so the merge is finished
// before any game code runs.
bool PairBefore(const TouchingPair& a, const TouchingPair& b) {
  return std::make_tuple(a.first->id(), a.second->id()) < std::make_tuple(b.first->id(), b.second->id());
}

bool SamePair(const TouchingPair& a, const TouchingPair& b) { return a.first == b.first && a.second == b.second; }

using Hook = void (ContactReceiver::*)(const ContactOther&);

// Calls the hook of every receiver on `object`; one may destroy another, or the object.
void Notify(GameObject* object, Hook hook, const ContactOther& other) {
  if (!object) return;
  for (ContactReceiver* receiver : object->GetComponents<ContactReceiver>()) {
    // ContactReceiver has no liveness of its own, so a cross-cast reaches the Component side; a
    // receiver that is not a Component is called unchecked.
    const auto* component = dynamic_cast<const Component*>(receiver);
    if (component && !component->IsAlive()) continue;
    (receiver->*hook)(other);
  }
}

}  // namespace

ContactTracker::Contact ContactTracker::Begin(const TouchingPair& pair) {
  Contact contact;
  // Plain copies of the ids let the contact be ordered and matched even after its colliders are
  // gone.
  contact.firstId = pair.first->id();
  contact.secondId = pair.second->id();
  contact.first = pair.first;
  contact.second = pair.second;
  contact.firstObject = pair.first->gameObject();
  contact.secondObject = pair.second->gameObject();
  contact.trigger = pair.first->isTrigger() || pair.second->isTrigger();
  return contact;
}

void ContactTracker::Step(std::vector<TouchingPair> touching) {
  std::sort(touching.begin(), touching.end(), PairBefore);
  touching.erase(std::unique(touching.begin(), touching.end(), SamePair), touching.end());

  // Merge the two ordered lists: what only the old one has ended, what only the new one has began.
  std::vector<Contact> next;
  std::vector<Change> changes;
  next.reserve(touching.size());
  changes.reserve(std::max(touching.size(), contacts_.size()));
  size_t old = 0;
  for (const TouchingPair& pair : touching) {
    const auto key = std::make_tuple(pair.first->id(), pair.second->id());
    // With old pairs (1,2), (1,5), (3,4) and new pairs (1,5), (2,3), this gives exit, stay, enter,
    // and the loop after the merge ends (3,4).
    for (; old < contacts_.size() && std::tie(contacts_[old].firstId, contacts_[old].secondId) < key; ++old) {
      changes.push_back({Phase::Exit, contacts_[old]});
    }
    if (old < contacts_.size() && std::tie(contacts_[old].firstId, contacts_[old].secondId) == key) {
      // Carrying the old record over, instead of calling Begin again, keeps the trigger flag the
      // pair started with.
      next.push_back(contacts_[old++]);
      changes.push_back({Phase::Stay, next.back()});
    } else {
      next.push_back(Begin(pair));
      changes.push_back({Phase::Enter, next.back()});
    }
  }
  for (; old < contacts_.size(); ++old) changes.push_back({Phase::Exit, contacts_[old]});
  contacts_ = std::move(next);

  for (const Change& change : changes) Deliver(change);
}

void ContactTracker::Deliver(const Change& change) {
  // Both tables are indexed by Phase, so their order must follow Enter, Stay, Exit.
  static constexpr Hook kCollision[] = {&ContactReceiver::OnCollisionEnter, &ContactReceiver::OnCollisionStay,
                                        &ContactReceiver::OnCollisionExit};
  static constexpr Hook kTrigger[] = {&ContactReceiver::OnTriggerEnter, &ContactReceiver::OnTriggerStay,
                                      &ContactReceiver::OnTriggerExit};
  const Contact& c = change.contact;
  const Hook hook = (c.trigger ? kTrigger : kCollision)[static_cast<int>(change.phase)];
  Notify(c.firstObject.get(), hook, {c.second.get(), c.secondObject.get()});
  Notify(c.secondObject.get(), hook, {c.first.get(), c.firstObject.get()});
}

}  // namespace engine
