// LuaEnv: creating and closing the state, module searchers, chunks, tables and per-frame upkeep.
#include "engine/lua/engine_random.h"
#include "engine/lua/env.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/lua/detail/binder.h"
#include "engine/lua/detail/call_scope.h"
#include "engine/lua/detail/guard.h"

namespace engine::lua {

namespace {

// Lua calls this when an error is raised outside any protected call. Returning would make Lua
// abort anyway, so the message goes out first; it is null when the error value is neither a string
// nor a number.
int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "Lua: unprotected error: %s\n", message ? message : "?");
  std::abort();
}

// A searcher of package.searchers calling the host loader with index upvalue 1.
int HostSearcher(lua_State* L) {
  return detail::Guarded(L, [L]() -> int {
    detail::EnvCore& core = detail::CoreOf(L);
    const auto index = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(1)));
    const std::string name = lua_tostring(L, 1) ? lua_tostring(L, 1) : "";
    // A copy, so the callable outlives a reallocation of the vector should the loader itself add
    // another loader.
    const ModuleLoader loader = core.loaders.at(index);
    std::optional<ModuleSource> source = loader(name);
    if (!source) {
      // Returning a string instead of a function tells `require` to go on to the next searcher; it
      // joins these strings into its final "module not found" message.
      lua_pushfstring(L, "\n\tno module '%s' from the host module loader", name.c_str());
      return 1;
    }
    if (luaL_loadbufferx(L, source->bytes.data(), source->bytes.size(), source->chunkName.c_str(), "t") != LUA_OK) {
      // Copied before the pop, after which Lua may collect the string.
      const std::string message = lua_tostring(L, -1);
      lua_pop(L, 1);
      throw std::runtime_error("error loading module '" + name + "' from the host module loader:\n\t" + message);
    }
    // `require` hands this second result to the chunk, whose `...` is therefore the module name
    // and the chunk name.
    lua_pushlstring(L, source->chunkName.data(), source->chunkName.size());
    return 2;
  });
}

// package.preload entry of a script module: upvalue 1 the source, 2 the chunk name.
int ScriptModule(lua_State* L) {
  size_t size = 0;
  const char* source = lua_tolstring(L, lua_upvalueindex(1), &size);
  // Raising directly with lua_error is possible here because the frame holds only plain values,
  // with no destructor for the longjmp to skip.
  if (luaL_loadbufferx(L, source, size, lua_tostring(L, lua_upvalueindex(2)), "t") != LUA_OK) return lua_error(L);
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// Runs as a Lua function so that an error from a finalizer is raised inside the protected call
// made by Tick.
int GcStep(lua_State* L) {
  lua_gc(L, LUA_GCSTEP, static_cast<int>(lua_tointeger(L, 1)));
  return 0;
}

void PushPackageField(lua_State* L, const char* field) {
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_getfield(L, -1, LUA_LOADLIBNAME);
  lua_getfield(L, -1, field);
  // The stack goes from loaded, package, field to field, package; the pop then leaves just the
  // field, a net push of one value.
  lua_replace(L, -3);
  lua_pop(L, 1);
}

}  // namespace

LuaEnv::LuaEnv() : LuaEnv(Options{}) {}

LuaEnv::LuaEnv(Options options) : core_(std::make_shared<detail::EnvCore>()), options_(options) {
  core_->limits.limits = options.limits;
  // The allocator receives the core as its user data and is already called while the state is
  // created, so the limits are set beforehand.
  lua_State* L = lua_newstate(&detail::LimitedAllocate, core_.get());
  if (L == nullptr) throw LuaError("cannot create a Lua state");
  *static_cast<detail::EnvCore**>(lua_getextraspace(L)) = core_.get();
  core_->L = L;
  detail::InstallLimitHook(L, core_->limits);
  lua_atpanic(L, &Panic);
  lua_pushcfunction(L, &detail::MessageHandler);  // stays at index 1 (see CallScope)
  luaL_openlibs(L);
  // Must follow luaL_openlibs, since it replaces two functions in the existing `math` table.
  InstallEngineRandom(L);
  if (!options.systemPaths) {
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_getfield(L, -1, LUA_LOADLIBNAME);
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 2);
  }
  detail::InstallRuntime(L);
  lua_pushglobaltable(L);
  globals_ = LuaTableRef::FromStack(L, -1);
  lua_pop(L, 1);
}

LuaEnv::~LuaEnv() { Dispose(); }

void LuaEnv::Dispose() {
  if (core_->L == nullptr || core_->closePending) return;
  // Closing now would free the state under the frames still running in it. The core holds itself
  // through keepAlive, so it survives even if this LuaEnv is destroyed before the outermost call
  // returns.
  if (core_->depth > 0) {
    core_->closePending = true;
    core_->keepAlive = core_;
    return;
  }
  core_->Close();
}

// False as soon as a close is pending, although L is still set until the running call ends.
bool LuaEnv::IsOpen() const { return core_->L != nullptr && !core_->closePending; }

lua_State* LuaEnv::state() const { return IsOpen() ? core_->L : nullptr; }

void LuaEnv::Bind(const Registry& registry) {
  if (!IsOpen()) detail::ThrowDisposed(core_.get());
  detail::BindRegistry(core_->L, registry);
}

void LuaEnv::AddModuleLoader(ModuleLoader loader) {
  if (!IsOpen()) detail::ThrowDisposed(core_.get());
  lua_State* L = core_->L;
  core_->loaders.push_back(std::move(loader));
  const auto index = static_cast<lua_Integer>(core_->loaders.size() - 1);
  PushPackageField(L, "searchers");
  // With Lua 5.3's four standard searchers, the first loader (index 0) takes position 2 and the
  // second (index 1) position 3.
  const auto position = 2 + index;  // after package.preload and the loaders added before
  // Moves entries up from the last one down, so none is overwritten before it is copied: for the
  // first loader 4 goes to 5, 3 to 4, 2 to 3.
  for (auto i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= position; --i) {
    lua_rawgeti(L, -1, i);
    lua_rawseti(L, -2, i + 1);
  }
  lua_pushinteger(L, index);
  lua_pushcclosure(L, &HostSearcher, 1);
  lua_rawseti(L, -2, position);
  lua_pop(L, 1);
}

// Takes effect at the next `require` of a name not yet in package.loaded; registering a name again
// replaces its earlier preload entry.
void LuaEnv::RegisterModule(const std::string& name, lua_CFunction open) {
  if (!IsOpen()) detail::ThrowDisposed(core_.get());
  lua_State* L = core_->L;
  PushPackageField(L, "preload");
  lua_pushcfunction(L, open);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 1);
}

// The source is compiled when the module is first required, so a syntax error surfaces there and
// not in this call.
void LuaEnv::RegisterScriptModule(const std::string& name, std::string_view source, const std::string& chunkName) {
  if (!IsOpen()) detail::ThrowDisposed(core_.get());
  lua_State* L = core_->L;
  PushPackageField(L, "preload");
  lua_pushlstring(L, source.data(), source.size());
  lua_pushstring(L, chunkName.c_str());
  lua_pushcclosure(L, &ScriptModule, 2);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 1);
}

LuaValues LuaEnv::DoString(std::string_view code, const std::string& chunkName) {
  detail::CallScope call(core_.get(), 1);
  const int status = luaL_loadbufferx(call.L(), code.data(), code.size(), chunkName.c_str(), "t");
  call.Pushed();  // the chunk or the compile error
  // The exception takes its text from the message on top of the stack, so it is built while that
  // value is still there.
  if (status != LUA_OK) throw LuaError(lua_tostring(call.L(), -1));
  call.Call(0, LUA_MULTRET);
  return detail::ReadResult<LuaValues>(call);
}

LuaTableRef LuaEnv::NewTable() {
  if (!IsOpen()) detail::ThrowDisposed(core_.get());
  lua_State* L = core_->L;
  lua_newtable(L);
  LuaTableRef table = LuaTableRef::FromStack(L, -1);
  lua_pop(L, 1);
  return table;
}

void LuaEnv::Tick() {
  // Unlike the other operations, which throw on a closed environment, a tick does nothing, so a
  // frame loop may keep calling it after Dispose.
  if (!IsOpen()) return;
  core_->PurgeDeadListeners();
  try {
    detail::CallScope call(core_.get(), 2);
    lua_pushcfunction(call.L(), &GcStep);
    lua_pushinteger(call.L(), options_.gcStepKb);
    call.Pushed(2);
    call.Call(1, 0);
  } catch (const LuaError& e) {
    Log::Write(LogKind::Exception, "Lua collector: " + e.message(), e.traceback());
  }
}

size_t LuaEnv::MemoryBytes() const {
  if (!IsOpen()) return 0;
  // Lua reports whole kilobytes and the remaining bytes separately: 300 and 512 give 300 * 1024 +
  // 512 = 307712.
  return static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNTB, 0));
}

}  // namespace engine::lua
