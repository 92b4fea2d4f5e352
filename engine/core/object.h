// Base of every scene object and component: an id in one table, so a weak reference is an id looked
// up at use and a destroyed object reads as empty instead of dangling.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

using ObjectId = std::uint64_t;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // False from the moment the object is destroyed (its storage lives until the end of the frame).
  bool IsAlive() const { return alive_; }

  // The live object with this id, or nullptr. Ids are never reused within a process.
  static Object* FindById(ObjectId id);

 private:
  friend class GameObject;
  friend class Engine;
  // Takes the object out of the table: every lookup and reference skips it from now on.
  void MarkDead();

  ObjectId id_;
  bool alive_ = true;
};

// A weak reference to an Object subclass: empty once the object is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : id_(object ? object->id() : 0) {}  // NOLINT: implicit by design

  T* get() const { return id_ ? dynamic_cast<T*>(Object::FindById(id_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = 0; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  ObjectId id_ = 0;
};

}  // namespace engine
