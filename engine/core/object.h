// Base of every scene object and component: an id in one table, so a weak reference is an id looked
// up at use and a destroyed object reads as empty instead of dangling.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

using ObjectId = std::uint64_t;

// A liveness check without a table lookup: a slot index and the slot's generation when the object
// took it. The slot's generation moves on when its object dies, so an old handle never matches again,
// even after the slot went to a new object. The empty handle (generation 0) is never alive.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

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
  ObjectHandle handle() const { return handle_; }
  // Whether the object `handle` was taken from is alive: two reads, inline (every weak reference and
  // tween asks it on every use).
  static bool IsAlive(ObjectHandle handle) {
    return handle.generation != 0 && handle.slot < slot_count_ && slot_generations_[handle.slot] == handle.generation;
  }

 private:
  friend class GameObject;
  friend class Engine;
  // Takes the object out of the table: every lookup and reference skips it from now on.
  void MarkDead();

  ObjectId id_;
  ObjectHandle handle_;
  bool alive_ = true;

  // The slots' generations as IsAlive reads them, kept in step by object.cpp whenever the slot table
  // grows. Plain (constant-initialised) so that objects made during static initialisation see them.
  static inline const std::uint32_t* slot_generations_ = nullptr;
  static inline std::uint32_t slot_count_ = 0;
  friend void NoteSlotTable(const std::uint32_t* generations, std::uint32_t count);
};

// A weak reference to an Object subclass: empty once the object is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object)  // NOLINT: implicit by design
      : object_(object), id_(object ? object->id() : 0), handle_(object ? object->handle() : ObjectHandle{}) {}

  // The pointer is used only while the handle says its object lives.
  T* get() const { return Object::IsAlive(handle_) ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { *this = Ref(); }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  T* object_ = nullptr;
  ObjectId id_ = 0;
  ObjectHandle handle_;
};

}  // namespace engine
