// ScriptManager: restarting the scripts — the map load, the preload spread over frames, Main.
#include "engine/content/text_asset.h"
#include "engine/core/log.h"
#include "resources/res_manager.h"
#include "script/script_manager.h"
#include "storage/serialization.h"

namespace Common::Utils {

// Restarts the scripts in stages spread over frames. RestartLua starts loading the map, MapWait
// polls it and hands its text to Preload, and Preload goes through the listed keys. Each key ends
// in OnLoadedCompleted, directly or from a load callback, and the call that brings m_current up to
// m_total reloads Main. Reset must therefore clear both counters before a new round, and it drops
// the old script functions and cached text too.
void ScriptManager::Reset() {
  m_dictLuaCache.clear();
  m_total = 0;
  m_current = 0;
  m_pInit = {};
  m_pUpdate = {};
  m_pQuit = {};
  m_pDestory = {};
  m_pPause = {};
}

void ScriptManager::SetProgress(float value) {
  if (progress_sink_) {
    progress_sink_(value);
  } else if (!told_no_progress_sink_) {
    told_no_progress_sink_ = true;
    engine::LogInfo("ScriptManager: no launcher is there to show the script restart's progress");
  }
}

void ScriptManager::RestartLua() {
  told_no_progress_sink_ = false;
  m_loadHandle = ResManager::Instance()->ALoadAsync(kMapKey, Owner(this));
  StartTask(MapWait());
}

engine::Task ScriptManager::MapWait() {
  // A load that is already done goes straight on to the preload, so it is never lost.
  while (!m_loadHandle.IsDone() && m_loadHandle.PercentComplete() < 1.0f) {
    // Maps the load to the range from 10 up to 30: half loaded gives 0.5 * 20 + 10 = 20.
    SetProgress(m_loadHandle.PercentComplete() * 20 + 10);
    co_await engine::NextFrame();
  }
  if (auto text = m_loadHandle.ResultAs<engine::TextAsset>()) {
    StartTask(Preload(text->text()));
  } else {
    engine::LogError("ScriptManager: the script map {0} did not load: {1}", kMapKey, m_loadHandle.Error());
  }
  co_await engine::NextFrame();
}

engine::Task ScriptManager::Preload(std::string mapText) {
  Reset();
  m_failed = 0;  // failures are counted per restart
  InitLuaEnv();
  std::vector<std::string> keys;
  if (auto map = Common::Template::Serialization<std::string>::FromJson(mapText)) {
    keys = std::move(map->ToList());
  } else {
    engine::LogError("ScriptManager: the script map {0} is not a JSON list; no script is listed", kMapKey);
  }
  co_await engine::NextFrame();

  m_total = static_cast<int>(keys.size());
  // Both counters are 0 here, so the completion test passes at once; the empty key skips the
  // counting and unloading.
  if (keys.empty()) OnLoadedCompleted("", nullptr);  // an empty list still loads Main
  for (int i = 1; i <= m_total; ++i) {
    if (i % kKeysPerFrame == 0 || i == m_total) co_await engine::NextFrame();
    const std::string& key = keys[i - 1];
    // Taken before this key is counted: with 4 keys and 1 finished, 1 / 4 * 60 + 30 shows 45. The
    // value stays below 90.
    float progress = static_cast<float>(m_current) / static_cast<float>(m_total);
    // Only these keys get their text cached ahead. The others are just counted and unloaded, and
    // CustomLoader fetches them when they are required.
    if (m_setForcePreload.count(key)) {
      // The key and progress are captured by value, because the callback may run after the loop
      // has moved on.
      ResManager::Instance()->ALoadAsync(key, Owner(this), [this, key, progress](const engine::OperationHandle& h) {
        OnLoadedCompleted(key, &h);
        SetProgress(progress * 60 + 30);
      });
    } else {
      OnLoadedCompleted(key, nullptr);
      SetProgress(progress * 60 + 30);
    }
  }
  co_await engine::NextFrame();
}

void ScriptManager::OnLoadedCompleted(const std::string& key, const engine::OperationHandle* handle) {
  if (!key.empty()) {
    // Failed loads count as well; otherwise one bad script would keep Main from ever being
    // reloaded.
    m_current += 1;
    if (handle && handle->IsValid()) {
      auto text = handle->ResultAs<engine::TextAsset>();
      if (handle->Status() == engine::OperationStatus::Failed || !text) {
        m_failed += 1;  // once per script, whichever way it failed
        engine::LogError("script preload lua file {0} failed!", key);
      } else {
        auto bytes = text->bytes();
        m_dictLuaCache[key] = std::string(bytes.begin(), bytes.end());
      }
    }
    // Done after a failure too, so the next require goes back to the loader rather than to the old
    // module.
    UnloadModule(KeyToModule(key));
  }
  // Callbacks may finish in any order, so the count decides which call is last, not the key.
  if (m_current != m_total) return;
  engine::LogInfo("script preload lua file {0} successed, {1} failed!", m_total, m_failed);
  try {
    ReloadMain();
  } catch (const engine::lua::LuaError&) {
    // LoadMain logged it; Init will not be called.
  }
  // The preloaded text was copied into m_dictLuaCache, so the assets are no longer needed. This
  // also runs when Main failed.
  ResManager::Instance()->AUnload(Owner(this));
}

}  // namespace Common::Utils
