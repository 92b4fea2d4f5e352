// Script surface of the script host: ScriptManager's script-facing members.
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "script/host_api.h"
#include "script/script_manager.h"

namespace Common::Utils {

void RegisterScriptApi(engine::lua::Registry& registry) {
  registry.Class<ScriptManager>("Common.Utils.ScriptManager")
      .StaticGetter("Instance", [] { return ScriptManager::Instance(); })
      .Method("SetDispathcLuaEventFunc", &ScriptManager::SetDispathcLuaEventFunc)
      .Method("DispathcLuaEvent", [](ScriptManager& m, engine::lua::LuaValues args) { m.DispathcLuaEvent(args); })
      .Method("SafeDoString", &ScriptManager::SafeDoString)
      .Method("UnloadModule", &ScriptManager::UnloadModule)
      .Method("ReloadModule", &ScriptManager::ReloadModule)
      .Method("RestartLua", &ScriptManager::RestartLua)
      .Getter("bInitCompleted", &ScriptManager::bInitCompleted);
}

}  // namespace Common::Utils
