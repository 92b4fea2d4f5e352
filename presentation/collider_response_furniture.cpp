// ColliderResponse::GetFurnitureGoData: the facilities' work positions and animations as script tables.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/host_object.h"
#include "engine/lua/math_records.h"
#include "engine/lua/value.h"
#include "presentation/collider_response.h"

namespace Common::Utils {

namespace {

using engine::lua::LuaTableRef;
using engine::lua::LuaValue;
using Entry = std::map<std::string, LuaValue>;

// table[key] (through __index) is not nil; key is anything the bridge pushes (a scene object here).
template <typename Key>
bool HasValue(const LuaTableRef& table, const Key& key) {
  engine::lua::detail::CallScope call(table.ref().core(), 3);
  lua_pushcfunction(call.L(), &engine::lua::detail::IndexHelper);
  call.Pushed();
  engine::lua::detail::PushArg(call, table.ref());
  engine::lua::detail::PushArg(call, key);
  call.Call(2, 1);
  return !lua_isnil(call.L(), call.result(0));
}

// table[key] = value unless it already has one; true when it was set.
template <typename Key>
bool SetIfAbsent(const LuaTableRef& table, const Key& key, const Entry& value) {
  if (HasValue(table, key)) return false;
  engine::lua::detail::CallScope call(table.ref().core(), 4);
  lua_pushcfunction(call.L(), &engine::lua::detail::NewIndexHelper);
  call.Pushed();
  engine::lua::detail::PushArg(call, table.ref());
  engine::lua::detail::PushArg(call, key);
  engine::lua::detail::PushArg(call, value);
  call.Call(3, 0);
  return true;
}

// {anim = {ids...}, setting = {needSitting...}}: pushed as fresh tables every time.
Entry AnimationsOf(const ColliderResponse::Furniture& furniture) {
  std::vector<int> ids;
  std::vector<bool> sitting;
  for (const ColliderResponse::Anim& anim : furniture.animaiton) {
    ids.push_back(static_cast<int>(anim.id));
    sitting.push_back(anim.needSitting);
  }
  return {{"anim", LuaValue(ids)}, {"setting", LuaValue(sitting)}};
}

engine::GameObject* LastChild(const engine::GameObject* object) {
  const engine::Transform* t = object->transform();
  return t->childCount() > 0 ? t->GetChild(t->childCount() - 1)->gameObject() : nullptr;
}

engine::GameObject* ChildNamed(const engine::GameObject* object, const std::string& name) {
  const engine::Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i)->gameObject();
  }
  return nullptr;
}

// Adds an entry for every tagged work position in the facility's active tree; true when any was new.
bool AddWorkPositions(engine::GameObject* facility, const Entry& animations, const LuaTableRef& positions) {
  bool added = false;
  for (engine::Transform* t : facility->GetComponentsInChildren<engine::Transform>()) {
    engine::GameObject* object = t->gameObject();
    if (object->tag() != ColliderResponse::TAG_WORK_POSITON) continue;
    Entry entry = animations;
    entry["pos"] = LuaValue(t->position());
    if (engine::GameObject* face = ChildNamed(object, "face")) entry["dir"] = LuaValue(face->transform()->position());
    added |= SetIfAbsent(positions, object, entry);
  }
  return added;
}

}  // namespace

void ColliderResponse::GetFurnitureGoData(const LuaTableRef& positions, const LuaTableRef& animations) const {
  if (!positions || !animations) throw std::invalid_argument("ColliderResponse.GetFurnitureGoData: two tables expected");
  bool had_work_positions = false;
  for (const Furniture& f : m_furnitures) {
    engine::GameObject* facility = f.furniture.get();
    const Entry anims = AnimationsOf(f);
    if (facility) {
      if (engine::GameObject* last = LastChild(facility)) SetIfAbsent(animations, last, anims);
      if (AddWorkPositions(facility, anims, positions)) had_work_positions = true;
    } else if (had_work_positions) {
      // An empty entry after facilities with work positions: characters may stand anywhere.
      SetIfAbsent(positions, std::string("randomPos"), anims);
    }
  }
}

}  // namespace Common::Utils
