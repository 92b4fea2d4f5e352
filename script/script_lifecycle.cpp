// ScriptManager: forwarding the component's hooks to the script's lifecycle functions.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "base/script_events.h"
#include "script/script_manager.h"

namespace Common::Utils {

// Connects engine hooks to the Lua lifecycle callbacks, skipping unset ones and running them
// through Guarded so a script error is logged. Init routes lower-layer events here, WaitForInit
// holds the script's init until Main has run, and OnDestroy undoes both sink and environment.
void ScriptManager::Init() {
  // Through the live manager: once it went (or the application quit), events are dropped.
  Common::Utils::SetScriptEventSink([](const engine::lua::LuaValues& args) {
    if (ScriptManager* live = _Instance.get()) live->DispathcLuaEvent(args);
  });
}

void ScriptManager::OnEnable() {
  // Enabling the component again must not start a second wait, which would call m_pInit twice.
  if (init_task_started_) return;
  init_task_started_ = true;
  StartTask(WaitForInit());
}

engine::Task ScriptManager::WaitForInit() {
  co_await engine::WaitUntil([this] { return bInitCompleted_; });
  if (m_pInit) Guarded([this] { m_pInit(); });
}

void ScriptManager::Update() {
  if (m_pUpdate) Guarded([this] { m_pUpdate(engine::Time().deltaTime); });
  if (env_) env_->Tick();
}

void ScriptManager::OnApplicationPause(bool paused) {
  if (m_pPause) Guarded([this, paused] { m_pPause(paused); });
}

void ScriptManager::OnApplicationQuit() {
  if (m_pQuit) Guarded([this] { m_pQuit(); });
  UGlobalSingleton::OnApplicationQuit();
}

void ScriptManager::OnDisable() {
  if (m_pDestory) Guarded([this] { m_pDestory(); });
  if (env_) Guarded([this] { env_->DoString("require 'Dispose'", "chunk"); });
}

void ScriptManager::OnDestroy() {
  // A duplicate being destroyed leaves the live manager's sink in place.
  if (!_Instance || _Instance.get() == this) Common::Utils::SetScriptEventSink({});
  // Callbacks are dropped while the Lua environment still exists.
  Reset();
  m_pPause = {};
  if (env_) {
    env_->Dispose();
    env_.reset();
  }
}

}  // namespace Common::Utils
