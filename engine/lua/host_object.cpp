// Host object references: pushing with identity, class checks along registered bases, error texts.
#include "engine/lua/host_object.h"

#include "engine/lua/detail/env_core.h"
#include "engine/lua/detail/runtime_keys.h"
#include "engine/lua/registry.h"

namespace engine::lua::detail {

namespace {

// Keeps a host object's identity in Lua and resolves its address for the class a caller asks for.
// PushObject looks in a cache table, by id or, when the id is 0, by address; it then reuses the
// userdata found, moves it to a derived class, or makes a new one. Upcast later climbs the
// registered base links from the class stored in that box. The cache table must be in the registry
// before the first push.
void* UpcastFrom(const ClassInfo* cls, void* ptr, const void* key) {
  if (cls->key == key) return ptr;
  for (const BaseLink& link : cls->bases) {
    // Each link adjusts the address, since a base can lie at an offset inside its derived object;
    // the search is depth first and the first match wins.
    if (void* base = UpcastFrom(link.base, link.upcast(ptr), key)) return base;
  }
  return nullptr;
}

std::string ExpectedName(lua_State* L, const void* key) {
  const EnvCore& core = CoreOf(L);
  auto it = core.classesByKey.find(key);
  return it != core.classesByKey.end() ? it->second->fullName : "host object";
}

}  // namespace

void* Upcast(const HostBox& box, const void* key) { return UpcastFrom(box.cls, box.ptr, key); }

void PushObject(lua_State* L, const std::type_info& type, const void* key, void* ptr, ObjectId id,
                const std::type_info* dynamicType, void* mostDerived) {
  // Key and address change together, because ptr must always be the address as the class that key
  // names. An unregistered dynamic type leaves both as the static class.
  if (dynamicType != nullptr && *dynamicType != type) {
    const EnvCore& core = CoreOf(L);
    auto it = core.classesByType.find(std::type_index(*dynamicType));
    if (it != core.classesByType.end()) {
      key = it->second->key;
      ptr = mostDerived;
    }
  }
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
  if (id != 0) lua_rawgeti(L, -1, static_cast<lua_Integer>(id));
  else lua_rawgetp(L, -1, ptr);
  HostBox* cached = ToBox(L, -1);  // cache, cached value
  // An object first pushed as a derived class and now as its base keeps its userdata and its
  // derived class.
  if (cached != nullptr && UpcastFrom(cached->cls, cached->ptr, key) != nullptr) {
    lua_remove(L, -2);
    return;
  }
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) != LUA_TTABLE) {
    // Takes off the cache, the cached value and the failed lookup, so the stack is back to its
    // starting height before the throw.
    lua_pop(L, 3);
    throw std::logic_error("host class " + ClassNameOf(Registry::Default(), type) +
                           " is not bound to this Lua environment");
  }
  lua_rawgeti(L, -1, kClassSlot);
  const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);  // cache, cached value, metatable
  if (cached != nullptr && cached->id == id && UpcastFrom(cls, ptr, cached->cls->key) == cached->ptr) {
    // First pushed as a base class, now as one derived from it: the same userdata takes the derived
    // class, so scripts keep one value for the object (table keys, rawequal).
    lua_setmetatable(L, -2);
    cached->cls = cls;
    cached->ptr = ptr;
    lua_remove(L, -2);
    return;
  }
  lua_remove(L, -2);  // cache, metatable
  auto* box = static_cast<HostBox*>(lua_newuserdata(L, sizeof(HostBox)));
  *box = HostBox{kHostBoxMagic, cls, ptr, id};
  lua_insert(L, -2);
  lua_setmetatable(L, -2);  // cache, box
  // The stack is now cache, box, box, so -3 is the cache; storing pops the copy and the last
  // remove leaves just the box.
  lua_pushvalue(L, -1);
  if (id != 0) lua_rawseti(L, -3, static_cast<lua_Integer>(id));
  else lua_rawsetp(L, -3, ptr);
  lua_remove(L, -2);
}

void ThrowWrongClass(lua_State* L, int idx, const void* key) {
  throw ConversionError(ExpectedName(L, key) + " expected, got " + TypeNameAt(L, idx));
}

void ThrowBadSelf(lua_State* L, const MemberInfo& member, const void* key) {
  throw std::runtime_error("bad self to '" + member.fullName + "' (" + ExpectedName(L, key) + " expected, got " +
                           TypeNameAt(L, 1) + ")");
}

void ThrowDestroyed(const MemberInfo& member) { throw std::runtime_error(member.fullName + ": object is destroyed"); }

}  // namespace engine::lua::detail
