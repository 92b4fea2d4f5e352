// Script surface of the script host: ScriptManager's script-facing members.
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "script/host_api.h"
#include "script/script_manager.h"

namespace Common::Utils {

// Publishes ScriptManager to Lua by chaining registrations on one class builder, where each Doc
// call describes the member registered just before it. Scripts reach the manager through the
// static Instance getter and call the rest on that object. Most entries bind a member function
// directly; DispathcLuaEvent goes through a lambda that takes the argument sequence by value and
// hands it on. bInitCompleted gets a getter and no setter, so scripts can read it but not assign
// it here.
void RegisterScriptApi(engine::lua::Registry& registry) {
  // The class name is the same text that ENGINE_COMPONENT gives in script_manager.h. The member
  // strings are what scripts look up, so respelling one breaks its callers even though the C++
  // still builds.
  registry.Class<ScriptManager>("Common.Utils.ScriptManager")
      .StaticGetter("Instance", [] { return ScriptManager::Instance(); })
      .Doc("the script manager on the global object UGlobalGameObject, added on first use")
      .Method("SetDispathcLuaEventFunc", &ScriptManager::SetDispathcLuaEventFunc)
      .Doc("installs the one dispatcher every host event calls as fn(name, ...); nil removes it")
      .Method("DispathcLuaEvent", [](ScriptManager& m, engine::lua::LuaValues args) { m.DispathcLuaEvent(args); })
      .Doc("calls the dispatcher with the sequence's values as arguments ({name, ...}); nothing without one; "
           "its error is logged")
      .Method("SafeDoString", &ScriptManager::SafeDoString)
      .Doc("runs the text as a chunk named \"chunk\"; an error is logged (\"Script exception : ...\"), not raised")
      .Method("UnloadModule", &ScriptManager::UnloadModule)
      .Doc("sets package.loaded[name] to nil, so the next require loads the module again")
      .Method("ReloadModule", &ScriptManager::ReloadModule)
      .Doc("re-runs the cached source of a content key (force-preloaded scripts only); "
           "an error when not cached or when it fails")
      .Method("RestartLua", &ScriptManager::RestartLua)
      .Doc("reloads the script map, preloads over frames, then runs Main again in the same Lua state (Awake again, "
           "not Init)")
      .Getter("bInitCompleted", &ScriptManager::bInitCompleted)
      .Doc("true once Main has run and Awake returned; stays true across RestartLua");
}

}  // namespace Common::Utils
