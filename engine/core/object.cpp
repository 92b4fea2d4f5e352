// The object table behind ids and weak references.
#include "engine/core/object.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<ObjectId, Object*>& Table() {
  static std::unordered_map<ObjectId, Object*> table;
  return table;
}
ObjectId next_id = 1;
}  // namespace

Object::Object() : id_(next_id++) { Table()[id_] = this; }

Object::~Object() {
  if (alive_) Table().erase(id_);
}

Object* Object::FindById(ObjectId id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second;
}

void Object::MarkDead() {
  if (!alive_) return;
  alive_ = false;
  Table().erase(id_);
}

}  // namespace engine
