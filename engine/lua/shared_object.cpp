// Shared host objects: the environment's weak-keyed table from userdata to finalized holders.
#include "engine/lua/shared_object.h"

#include <new>
#include <utility>

namespace engine::lua::detail {

namespace {

const char kAnchorsKey = 0;     // registry: userdata -> holder, weak keys
const char kHolderMetaKey = 0;  // registry: the holders' metatable (__gc)

struct Holder {
  std::shared_ptr<void> keep;
};

int CollectHolder(lua_State* L) {
  static_cast<Holder*>(lua_touserdata(L, 1))->~Holder();
  return 0;
}

// Pushes the registry table under key, made by make() on first use.
template <typename Make>
void PushRegistryTable(lua_State* L, const void* key, Make make) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
  lua_pop(L, 1);
  make();
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

}  // namespace

void AnchorShared(lua_State* L, std::shared_ptr<void> keep) {
  PushRegistryTable(L, &kAnchorsKey, [L] {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
  });
  lua_pushvalue(L, -2);  // the object's userdata: the key
  new (lua_newuserdata(L, sizeof(Holder))) Holder{std::move(keep)};
  PushRegistryTable(L, &kHolderMetaKey, [L] {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &CollectHolder);
    lua_setfield(L, -2, "__gc");
  });
  lua_setmetatable(L, -2);  // set after __gc is in place, so the holder is finalized
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

std::shared_ptr<void> AnchoredAt(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kAnchorsKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    return nullptr;
  }
  lua_pushvalue(L, idx);
  lua_rawget(L, -2);
  std::shared_ptr<void> keep;
  if (lua_type(L, -1) == LUA_TUSERDATA && lua_rawlen(L, -1) == sizeof(Holder)) {
    keep = static_cast<Holder*>(lua_touserdata(L, -1))->keep;
  }
  lua_pop(L, 2);
  return keep;
}

}  // namespace engine::lua::detail
