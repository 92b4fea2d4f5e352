// ContactReceiver: a component implementing it hears the contacts and triggers of the colliders on
// its object (engine/physics/contacts.h says when).
#pragma once

namespace engine {

class Collider;
class GameObject;

// The other side of a pair, as the hook is told it. Both read nullptr once destroyed, which an exit
// may report: the other collider (or its whole object) going away is what ended the contact.
struct ContactOther {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

class ContactReceiver {
 public:
  ContactReceiver() { ++live_count_; }
  ContactReceiver(const ContactReceiver&) { ++live_count_; }
  ContactReceiver& operator=(const ContactReceiver&) = default;
  virtual ~ContactReceiver() { --live_count_; }
  // Receivers alive in the process (main thread only): with none, the fixed step skips contacts.
  static int liveCount() { return live_count_; }

  // Two solid colliders began to touch, still touch, or came apart.
  virtual void OnCollisionEnter(const ContactOther& /*other*/) {}
  virtual void OnCollisionStay(const ContactOther& /*other*/) {}
  virtual void OnCollisionExit(const ContactOther& /*other*/) {}
  // The same for a pair of which at least one collider is a trigger.
  virtual void OnTriggerEnter(const ContactOther& /*other*/) {}
  virtual void OnTriggerStay(const ContactOther& /*other*/) {}
  virtual void OnTriggerExit(const ContactOther& /*other*/) {}

 private:
  static inline int live_count_ = 0;
};

}  // namespace engine
