// The userdata that stands for a host object in Lua: class, address and, for engine objects, the id.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/lua/lua_api.h"

namespace engine::lua {
struct ClassInfo;
}

namespace engine::lua::detail {

inline constexpr std::uint64_t kHostBoxMagic = 0x686f73742d6f626aULL;

// id != 0: an engine::Object, alive while Object::FindById(id) finds it (ids are never reused, so
// ptr is valid exactly then). id == 0: a raw pointer to a host object that outlives the environment.
struct HostBox {
  std::uint64_t magic;
  const ClassInfo* cls;  // the class the box was made for (its metatable's class)
  void* ptr;             // address of the object as that class
  ObjectId id;
};

// The box at idx, or nullptr when the value is not a host object of this bridge.
inline HostBox* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(HostBox)) return nullptr;
  auto* box = static_cast<HostBox*>(lua_touserdata(L, idx));
  return box->magic == kHostBoxMagic ? box : nullptr;
}

inline bool IsLive(const HostBox& box) { return box.id == 0 || Object::FindById(box.id) != nullptr; }

}  // namespace engine::lua::detail
