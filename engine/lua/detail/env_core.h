// The state an environment shares with its references, host-function trampolines and calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/detail/limits.h"
#include "engine/lua/lua_api.h"
#include "engine/lua/module_loader.h"

namespace engine::lua {

struct ClassInfo;

namespace detail {

// A script function added as listener to a host event (see host_event.h).
struct ListenerEntry {
  ObjectId ownerId;        // the event owner's object id, 0 for a raw-pointer owner
  const void* owner;       // the owner's address
  const void* event;       // the event member's description
  const void* function;    // identity of the script function (lua_topointer)
  std::function<void()> remove;  // takes the listener off the host event; owner must be alive
};

// Owned by the environment and shared with every reference into it, so a reference that outlives the
// environment sees L == nullptr instead of a closed state. Reached from any lua_State of the
// environment through the state's extra space (CoreOf).
struct EnvCore : std::enable_shared_from_this<EnvCore> {
  lua_State* L = nullptr;  // the main thread; nullptr once closed
  int depth = 0;           // host -> Lua calls in progress
  bool closePending = false;
  std::shared_ptr<EnvCore> keepAlive;  // holds the core while a close waits for the running call

  // A host function failed: the message it raises into Lua once its C++ frames are gone, and
  // whether it came from host code (then prefixed with the calling script position) or is a LuaError.
  std::string error;
  bool errorIsHost = false;
  // A LuaError that crossed a host function: the outer message handler appends its traceback.
  std::string nestedMessage;
  std::string nestedTraceback;
  // The environment's ScriptLimits and how the running call stands against them.
  LimitState limits;

  std::unordered_map<std::type_index, const ClassInfo*> classesByType;
  std::unordered_map<const void*, const ClassInfo*> classesByKey;
  std::vector<ModuleLoader> loaders;
  std::vector<ListenerEntry> listeners;

  // Takes this environment's listeners off live host events, then closes the state.
  void Close();
  // Forgets listener entries whose owner object is destroyed.
  void PurgeDeadListeners();
};

inline EnvCore& CoreOf(lua_State* L) { return **static_cast<EnvCore**>(lua_getextraspace(L)); }

}  // namespace detail
}  // namespace engine::lua
