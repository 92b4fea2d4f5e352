// Event objects: reading an event member, Add / Remove of script listeners, their records.
#include "engine/lua/host_event.h"

#include "engine/lua/detail/env_core.h"
#include "engine/lua/detail/runtime_keys.h"

namespace engine::lua::detail {

namespace {

// Backs events as scripts see them: reading a member builds a userdata that copies the owner's box
// and points to the member, and Add or Remove on it runs the member's listen function. ListenThunk
// does its checks and bookkeeping with the functions here. Listener records live in the
// environment's core, not in the event object, so Remove also finds a listener added through
// another event object of the same owner. InstallEventType must run before the first event is
// pushed, because the metatable is fetched from the registry.
EventBox* ToEventBox(lua_State* L, int idx) {
  // The size test comes first, so magic is read only from a block as large as an EventBox.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(EventBox)) return nullptr;
  auto* box = static_cast<EventBox*>(lua_touserdata(L, idx));
  return box->magic == kEventBoxMagic ? box : nullptr;
}

bool SameOwner(const ListenerEntry& entry, const EventBox& box, const void* function) {
  // An owner with an id is matched by id alone; its address counts only when the id is 0.
  return entry.event == box.member && entry.function == function &&
         (box.owner.id != 0 ? entry.ownerId == box.owner.id : entry.owner == box.owner.ptr);
}

}  // namespace

int PushEventThunk(lua_State* L, const MemberInfo& member) {
  return Guarded(L, [L, &member]() -> int {
    const HostBox* owner = ToBox(L, 1);
    if (owner == nullptr) ThrowBadSelf(L, member, member.owner->key);
    if (!IsLive(*owner)) ThrowDestroyed(member);
    auto* box = static_cast<EventBox*>(lua_newuserdata(L, sizeof(EventBox)));
    *box = EventBox{kEventBoxMagic, *owner, &member};
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kEventTypeKey);
    lua_setmetatable(L, -2);
    return 1;
  });
}

EventBox& CheckEventBox(lua_State* L, const MemberInfo* expected) {
  EventBox* box = ToEventBox(L, 1);
  if (box == nullptr || (expected != nullptr && box->member != expected)) {
    throw std::runtime_error("bad self to event operation (event expected, got " + TypeNameAt(L, 1) + ")");
  }
  if (!IsLive(box->owner)) ThrowDestroyed(*box->member);
  return *box;
}

const void* CheckListener(lua_State* L, const MemberInfo& member, bool add) {
  if (lua_type(L, 2) != LUA_TFUNCTION) {
    throw std::runtime_error("bad argument #1 to '" + member.fullName + (add ? ":Add" : ":Remove") +
                             "' (function expected, got " + TypeNameAt(L, 2) + ")");
  }
  // The listener ListenThunk adds holds a reference to the function, so no other function can take
  // this address while that listener exists.
  return lua_topointer(L, 2);
}

void RememberListener(lua_State* L, const EventBox& box, const void* function, std::function<void()> remove) {
  EnvCore& core = CoreOf(L);
  // Records of destroyed owners are dropped without calling remove, which would reach into an
  // event that died with its owner.
  core.PurgeDeadListeners();
  core.listeners.push_back({box.owner.id, box.owner.ptr, box.member, function, std::move(remove)});
}

bool ForgetListener(lua_State* L, const EventBox& box, const void* function) {
  auto& listeners = CoreOf(L).listeners;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    if (SameOwner(*it, box, function)) {
      std::function<void()> remove = std::move(it->remove);
      // A reverse iterator's base() is one past its element: for a match at index 1, it.base() is
      // index 2 and std::next(it).base() is index 1.
      listeners.erase(std::next(it).base());
      remove();
      return true;
    }
  }
  return false;
}

void LogListenerError(const MemberInfo& member, const LuaError& error) {
  Log::Write(LogKind::Exception, member.fullName + " listener: " + error.message(), error.traceback());
}

namespace {

int Listen(lua_State* L, bool add) {
  const EventBox* box = ToEventBox(L, 1);
  // Raised directly, since this runs outside Guarded and the frame holds no C++ object whose
  // destructor the jump would skip.
  if (box == nullptr) return luaL_error(L, "bad self to '%s' (event expected, got %s)", add ? "Add" : "Remove",
                                        luaL_typename(L, 1));
  return box->member->listen(L, *box->member, add);
}
int EventAdd(lua_State* L) { return Listen(L, true); }
int EventRemove(lua_State* L) { return Listen(L, false); }
int EventToString(lua_State* L) {
  const EventBox* box = ToEventBox(L, 1);
  lua_pushfstring(L, "event %s", box != nullptr ? box->member->fullName.c_str() : "?");
  return 1;
}

}  // namespace

void InstallEventType(lua_State* L) {
  lua_createtable(L, 0, 4);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, &EventAdd);
  lua_setfield(L, -2, "Add");
  lua_pushcfunction(L, &EventRemove);
  lua_setfield(L, -2, "Remove");
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, &EventToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushliteral(L, "HostEvent");
  lua_setfield(L, -2, "__name");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kEventTypeKey);
}

}  // namespace engine::lua::detail
