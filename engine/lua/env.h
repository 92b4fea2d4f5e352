// LuaEnv: one Lua 5.3 environment — its life, module loading, chunks, globals and per-frame upkeep.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/detail/env_core.h"
#include "engine/lua/function.h"
#include "engine/lua/module_loader.h"
#include "engine/lua/script_limits.h"
#include "engine/lua/table.h"
#include "engine/lua/value.h"

namespace engine::lua {

class Registry;

// Owns a lua_State with the standard libraries open, the engine's script helpers (the global table
// `engine`: engine.isnull(v) and the math record types, see math_records.h and host_object.h) and,
// once bound, the host classes of a Registry.
//
// Every call into Lua is protected: failures come back as LuaError (message and traceback) and the
// Lua stack is left as it was. Main thread only.
//
// `require` consults, in order: package.preload (native and embedded modules), the host's module
// loaders (AddModuleLoader, in the order added), then Lua's file searchers — which find nothing
// unless Options::systemPaths is set, since package.path and package.cpath start empty.
class LuaEnv {
 public:
  struct Options {
    bool systemPaths = false;  // keep Lua's default package.path / package.cpath
    int gcStepKb = 32;         // the incremental collector's work per Tick, in KB of allocation
    ScriptLimits limits = DefaultScriptLimits();  // per-call wall time and heap (script_limits.h)
  };

  LuaEnv();
  explicit LuaEnv(Options options);
  // Disposes the environment.
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  // Closes the state: script listeners come off host events, every LuaRef into it reads as closed.
  // Called while Lua is running (from a host function), the close happens when the outermost call
  // returns; until then no new call starts. Idempotent.
  void Dispose();
  bool IsOpen() const;
  // The raw state, for code that needs the C API directly; nullptr once disposed.
  lua_State* state() const;

  // Installs the registry's classes (global tables at their paths) and records. Bind again after
  // declaring more classes; the registry must outlive this environment.
  void Bind(const Registry& registry);

  // Adds a searcher for `require`, after package.preload and earlier loaders.
  void AddModuleLoader(ModuleLoader loader);
  // package.preload[name] = open: a native module (luaopen_* function).
  void RegisterModule(const std::string& name, lua_CFunction open);
  // package.preload[name] runs source (Lua text, copied) as the module's chunk.
  void RegisterScriptModule(const std::string& name, std::string_view source, const std::string& chunkName);

  // Runs Lua text (embedded zeros allowed; precompiled chunks are refused) as a chunk with that name
  // and returns its results. See module_loader.h for how chunk names show in messages.
  LuaValues DoString(std::string_view code, const std::string& chunkName = "chunk");

  // The globals table, and globals read and written through it (metatables honoured). An absent
  // global reads as nil: std::nullopt for optionals, empty for LuaFunction / LuaCallback / tables.
  const LuaTableRef& Globals() const { return globals_; }
  template <typename T>
  T GetGlobal(std::string_view name) const {
    return globals_.Get<T>(name);
  }
  template <typename T>
  void SetGlobal(std::string_view name, const T& value) {
    globals_.Set(name, value);
  }
  // A global function as a typed callback: empty when the global is nil, LuaError when it is
  // something other than a function.
  template <typename Signature>
  LuaCallback<Signature> GetFunction(std::string_view name) const {
    return globals_.Get<LuaCallback<Signature>>(name);
  }

  LuaTableRef NewTable();

  // Per-frame upkeep: one incremental collector step of Options::gcStepKb (bounded work, never a full
  // collection unless the cycle was about to end) and forgetting listeners of destroyed objects. An
  // error raised by a finalizer is logged (kind exception), not thrown.
  void Tick();
  // Memory in use by the state, in bytes.
  size_t MemoryBytes() const;

 private:
  std::shared_ptr<detail::EnvCore> core_;
  Options options_;
  LuaTableRef globals_;
};

}  // namespace engine::lua
