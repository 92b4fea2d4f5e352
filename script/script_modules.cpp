// ScriptManager: the environment, module loading and forgetting, Main, the dispatcher and disposal.
#include <lua.hpp>

#include "engine/content/text_asset.h"
#include "engine/core/log.h"
#include "engine/lua/error.h"
#include "engine/lua/modules.h"
#include "engine/lua/registry.h"
#include "resources/res_manager.h"
#include "resources/sync_load_error.h"
#include "script/host_api.h"
#include "engine/lua/print_to_log.h"
#include "script/script_manager.h"

namespace Common::Utils {

// Feeds Lua scripts to one environment and keeps the functions Main defines. A module name becomes
// an asset key; CustomLoader looks that key up in m_dictLuaCache and falls back to a synchronous
// load. InitLuaEnv comes first, since LoadMain, SafeDoString and UnloadModule return quietly
// without an environment. LoadMain then requires Main, which goes through the loader, and picks up
// its global functions. The cache is static, so it is shared by all managers.
std::map<std::string, std::string> ScriptManager::m_dictLuaCache;
std::set<std::string> ScriptManager::m_setForcePreload;

// "UI.Panel" gives "Assets/Scripts/UI/Panel.txt". The result is also the cache key, so preloaded
// text is found only if the map lists keys in this form.
std::string ScriptManager::ModuleToKey(const std::string& module) {
  std::string path = module;
  for (char& c : path) {
    if (c == '.') c = '/';
  }
  return "Assets/Scripts/" + path + ".txt";
}

std::string ScriptManager::KeyToModule(const std::string& key) {
  std::string text = key;
  for (size_t at = text.find(".txt"); at != std::string::npos; at = text.find(".txt", at)) text.erase(at, 4);
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t slash = text.find('/', start);
    pieces.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string module;
  // The first two pieces, "Assets" and "Scripts", are dropped, so "Assets/Scripts/UI/Panel.txt"
  // gives "UI.Panel". A key with fewer than three pieces gives an empty name.
  for (size_t i = 2; i < pieces.size(); ++i) {
    if (i > 2) module += '.';
    module += pieces[i];
  }
  return module;
}

void ScriptManager::LogScriptError(const engine::lua::LuaError& error) {
  engine::LogError("Script exception : {0}\n {1}", error.message(), error.traceback());
}

// Only LuaError stops here; any other exception still reaches the caller.
void ScriptManager::Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const engine::lua::LuaError& e) {
    LogScriptError(e);
  }
}

void ScriptManager::InitLuaEnv() {
  // An existing environment is kept along with its loaded modules, which is why a restart must
  // unload modules one by one.
  if (env_) return;
  env_ = std::make_unique<engine::lua::LuaEnv>();
  env_->AddModuleLoader(&ScriptManager::CustomLoader);
  engine::lua::RegisterNativeModules(*env_);
  engine::lua::RoutePrintToLog(*env_);
  RegisterHostApi(engine::lua::Registry::Default());
  env_->Bind(engine::lua::Registry::Default());
  m_dictLuaCache.clear();
  bInitCompleted_ = false;
}

std::optional<engine::lua::ModuleSource> ScriptManager::CustomLoader(const std::string& module) {
  std::string key = ModuleToKey(module);
  auto cached = m_dictLuaCache.find(key);
  if (cached != m_dictLuaCache.end()) return engine::lua::ModuleSource{cached->second, "@" + key};
  try {
    ResManager* res = ResManager::Instance();
    auto asset = res->ALoadSyncEx<engine::TextAsset>(key);
    res->AUnload(Owner(key));
    if (!asset) throw Common::Extend::SyncLoadError("Sync LoadAsset " + key + " gave no text asset");
    auto bytes = asset->bytes();
    return engine::lua::ModuleSource{std::string(bytes.begin(), bytes.end()), "@" + key};
  } catch (const std::exception& e) {
    engine::LogError("Script exception : {0}\n {1}", e.what(), "module " + module);
    // Rethrown after logging so that the failure is not mistaken for an empty result.
    throw;
  }
}

// Clearing package.loaded[module] makes the next require run the module again instead of returning
// the stored value.
void ScriptManager::UnloadModule(const std::string& module) {
  if (!env_ || !env_->IsOpen()) return;
  lua_State* L = env_->state();
  int top = lua_gettop(L);
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "loaded");
    if (lua_istable(L, -1)) {
      lua_pushnil(L);
      lua_setfield(L, -2, module.c_str());  // setfield copies the name; it is never run
    }
  }
  // Restores the stack height whichever branch was taken.
  lua_settop(L, top);
}

void ScriptManager::ReloadModule(const std::string& key) {
  auto cached = m_dictLuaCache.find(key);
  if (cached == m_dictLuaCache.end()) throw engine::lua::LuaError("ReloadModule: " + key + " is not in the script cache");
  // Runs the cached text directly, not through require, so package.loaded is not consulted. Lua
  // errors go to the caller.
  if (env_) env_->DoString(cached->second, "chunk");
}

void ScriptManager::SafeDoString(const std::string& text) {
  if (!env_) return;
  Guarded([&] { env_->DoString(text, "chunk"); });
}

void ScriptManager::ReloadMain() {
  UnloadModule("Main");
  LoadMain();
}

void ScriptManager::LoadMain() {
  if (!env_) return;
  try {
    // Main has to run first, because the lookups below read the globals it defines.
    env_->DoString("require 'Main'", "chunk");
    auto awake = env_->GetFunction<void()>("Awake");
    m_pInit = env_->GetFunction<void()>("Init");
    m_pUpdate = env_->GetFunction<void(float)>("Update");
    m_pQuit = env_->GetFunction<void()>("Quit");
    m_pDestory = env_->GetFunction<void()>("Destory");
    m_pPause = env_->GetFunction<void(bool)>("Pause");
    if (awake) awake();
    // Reached only when Awake did not throw; after a throw the flag keeps its earlier value,
    // though the functions above are already replaced.
    bInitCompleted_ = true;
  } catch (const engine::lua::LuaError& e) {
    LogScriptError(e);
    throw;
  }
}

void ScriptManager::SetDispathcLuaEventFunc(engine::lua::LuaFunction function) { m_pDispatcher = std::move(function); }

void ScriptManager::DispathcLuaEvent(const engine::lua::LuaValues& args) {
  if (!m_pDispatcher) return;
  Guarded([&] { m_pDispatcher.Invoke(args); });
}

void ScriptManager::Dispose() {
  if (!env_) return;
  // Runs while the environment is still open; a script error is only logged, so the teardown goes
  // on.
  Guarded([&] { env_->DoString("require 'Dispose'", "chunk"); });
  env_->Dispose();
  env_.reset();
}

}  // namespace Common::Utils
