// The object table behind ids and weak references.
#include "engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace engine {

void NoteSlotTable(const std::uint32_t* generations, std::uint32_t count) {
  Object::slot_generations_ = generations;
  Object::slot_count_ = count;
}

namespace {
std::unordered_map<ObjectId, Object*>& Table() {
  static std::unordered_map<ObjectId, Object*> table;
  return table;
}
ObjectId next_id = 1;

// Each slot's current generation (odd while a live object holds it), and the slots free to take.
struct Slots {
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> free;
};
Slots& TheSlots() {
  static Slots* slots = new Slots;  // never destroyed: objects may die during exit
  return *slots;
}

ObjectHandle TakeSlot() {
  Slots& slots = TheSlots();
  std::uint32_t slot;
  if (!slots.free.empty()) {
    slot = slots.free.back();
    slots.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots.generations.size());
    slots.generations.push_back(0);
    NoteSlotTable(slots.generations.data(), static_cast<std::uint32_t>(slots.generations.size()));
  }
  const std::uint32_t generation = ++slots.generations[slot];  // even (free) to odd (taken)
  return {slot, generation};
}

void FreeSlot(ObjectHandle handle) {
  Slots& slots = TheSlots();
  ++slots.generations[handle.slot];  // odd to even: no handle of the dead object matches again
  slots.free.push_back(handle.slot);
}
}  // namespace

Object::Object() : id_(next_id++), handle_(TakeSlot()) { Table()[id_] = this; }

Object::~Object() {
  if (alive_) {
    Table().erase(id_);
    FreeSlot(handle_);
  }
}


Object* Object::FindById(ObjectId id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second;
}

void Object::MarkDead() {
  if (!alive_) return;
  alive_ = false;
  Table().erase(id_);
  FreeSlot(handle_);
}

}  // namespace engine
