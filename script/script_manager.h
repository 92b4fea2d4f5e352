// ScriptManager: owns the Lua runtime of the client. RestartLua loads the script map through the
// resource manager, forgets the listed modules, runs `require 'Main'` and picks up the lifecycle
// globals; from then on the component forwards frame, pause and quit to them. Every `require` goes
// through CustomLoader, which maps a module name to a content key. DispathcLuaEvent is the one
// event channel from host code to scripts; while a manager is there it is also the lower layers'
// (base/script_events.h). The restart's progress goes to the sink the launcher installs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/u_global_singleton.h"
#include "engine/content/operation_handle.h"
#include "engine/lua/env.h"
#include "engine/lua/function.h"
#include "engine/lua/module_loader.h"
#include "engine/lua/value.h"

namespace Common::Utils {

class ScriptManager : public Common::Template::UGlobalSingleton<ScriptManager> {
  ENGINE_COMPONENT("Common.Utils.ScriptManager")

 public:
  static constexpr const char* kMapKey = "Assets/Configs/LuaMapFile.txt";
  // Keys handled per frame while the listed scripts are preloaded.
  static constexpr int kKeysPerFrame = 20;

  // Module "Game.Net.Socket" ↔ key "Assets/Scripts/Game/Net/Socket.txt".
  static std::string ModuleToKey(const std::string& module);
  static std::string KeyToModule(const std::string& key);

  // Where a restart reports its progress (10 to 90): the launcher's view installs one; an empty
  // sink clears it. With none, a restart logs once that no launcher shows its progress.
  using ProgressSink = std::function<void(float value)>;
  static void SetProgressSink(ProgressSink sink) { progress_sink_ = std::move(sink); }

  void RestartLua();
  void InitLuaEnv();
  // Clears the script cache and the counts of listed and handled scripts, and drops the five
  // lifecycle callbacks.
  void Reset();
  // package.loaded[module] = nil, through the C API (module names come from downloaded content and
  // are never turned into code).
  void UnloadModule(const std::string& module);
  void ReloadModule(const std::string& key);
  // Runs text as a chunk named "chunk"; an error is logged, not passed on.
  void SafeDoString(const std::string& text);
  void ReloadMain();
  // Runs `require 'Main'`, fetches the lifecycle globals, calls "Awake". Errors are logged and passed
  // on (engine::lua::LuaError).
  void LoadMain();
  static std::optional<engine::lua::ModuleSource> CustomLoader(const std::string& module);
  void SetDispathcLuaEventFunc(engine::lua::LuaFunction function);
  void DispathcLuaEvent(const engine::lua::LuaValues& args);
  // `require 'Dispose'`, then disposes the environment.
  void Dispose();
  // Becomes the device layer's script-event sink.
  void Init() override;

  engine::lua::LuaEnv* LuaEnv() const { return env_.get(); }
  void SetLuaEnv(std::unique_ptr<engine::lua::LuaEnv> env) { env_ = std::move(env); }

  bool bInitCompleted() const { return bInitCompleted_; }
  int total() const { return m_total; }
  int current() const { return m_current; }
  int failed() const { return m_failed; }
  static std::set<std::string>& ForcePreload() { return m_setForcePreload; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Task MapWait();
  engine::Task Preload(std::string mapText);
  engine::Task WaitForInit();
  void OnLoadedCompleted(const std::string& key, const engine::OperationHandle* handle);
  void SetProgress(float value);
  // Logs "Script exception : {0}\n {1}".
  static void LogScriptError(const engine::lua::LuaError& error);
  // Calls fn, logging a script error instead of passing it on.
  static void Guarded(const std::function<void()>& fn);

  std::unique_ptr<engine::lua::LuaEnv> env_;
  engine::lua::LuaCallback<void()> m_pInit;
  engine::lua::LuaCallback<void(float)> m_pUpdate;
  engine::lua::LuaCallback<void()> m_pQuit;
  engine::lua::LuaCallback<void()> m_pDestory;
  engine::lua::LuaCallback<void(bool)> m_pPause;
  engine::lua::LuaFunction m_pDispatcher;
  bool bInitCompleted_ = false;
  bool init_task_started_ = false;
  bool told_no_progress_sink_ = false;
  int m_total = 0;
  int m_current = 0;
  int m_failed = 0;
  engine::OperationHandle m_loadHandle;

  static std::map<std::string, std::string> m_dictLuaCache;
  static std::set<std::string> m_setForcePreload;
  static inline ProgressSink progress_sink_;
};

}  // namespace Common::Utils
