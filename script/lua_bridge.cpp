// LuaBridge: making the script instance and forwarding the component's hooks to it.
#include "script/lua_bridge.h"

#include <iterator>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/env.h"
#include "engine/lua/error.h"
#include "script/script_manager.h"

namespace Framework::Lua {

// Ties an engine component's lifecycle to a table living in the Lua state. Awake makes the
// instance through the script class, sets its owner and passes the configured values, and then the
// engine's hooks all go through Forward, which looks up the matching script call by index. Script
// errors are logged here, so they do not travel into the engine. When the instance is released or
// its state has closed, the held reference becomes empty and later hooks do nothing.
enum LuaBridge::Hook : unsigned { kAwake, kOnEnable, kStart, kFixedUpdate, kUpdate, kLateUpdate, kOnDisable, kOnDistroy };

namespace {

// The name must equal the function name the call looks up, because Forward compares it with the
// text of the error raised for a missing function.
struct HookCall {
  const char* name;
  void (LuaMonoReflection::*call)() const;
};

// Indexed by LuaBridge::Hook.
constexpr HookCall kHookCalls[] = {
    {"Awake", &LuaMonoReflection::Awake},
    {"OnEnable", &LuaMonoReflection::OnEnable},
    {"Start", &LuaMonoReflection::Start},
    {"FixedUpdate", &LuaMonoReflection::FixedUpdate},
    {"Update", &LuaMonoReflection::Update},
    {"LateUpdate", &LuaMonoReflection::LateUpdate},
    {"OnDisable", &LuaMonoReflection::OnDisable},
    {"OnDistroy", &LuaMonoReflection::OnDistroy},
};

void LogScriptError(const engine::lua::LuaError& error) {
  engine::LogError("Script exception : {0}\n {1}", error.message(), error.traceback());
}

// Runs fn, logging a script error instead of passing it on; false when it raised one.
template <typename Fn>
bool Guarded(Fn&& fn) {
  // Only LuaError is caught; another kind of exception still reaches the caller.
  try {
    fn();
    return true;
  } catch (const engine::lua::LuaError& e) {
    LogScriptError(e);
    return false;
  }
}

// The script manager's state, without making a manager when there is none yet: a bridge made
// before the scripts start has no class to ask.
const engine::lua::LuaEnv* RunningScriptState() {
  using Common::Utils::ScriptManager;
  // Looks the manager up by its object's name, so asking has no side effect; a missing object or
  // component gives null.
  engine::GameObject* global = engine::GameObject::Find(ScriptManager::kGlobalName);
  ScriptManager* manager = global ? global->GetComponent<ScriptManager>() : nullptr;
  return manager ? manager->LuaEnv() : nullptr;
}

}  // namespace

LuaMonoReflection LuaBridge::GetInst(const std::string& className, const std::string& instName) {
  const engine::lua::LuaEnv* env = RunningScriptState();
  return env ? GetInst(*env, className, instName) : LuaMonoReflection();
}

// Goes down one level at a time and stops at the first missing table, so an unknown class gives an
// empty instance instead of an error.
LuaMonoReflection LuaBridge::GetInst(const engine::lua::LuaEnv& env, const std::string& className,
                                     const std::string& instName) {
  auto registry = env.GetGlobal<engine::lua::LuaTableRef>("luaMonoMap");
  if (!registry) return {};
  auto instances = registry.Get<engine::lua::LuaTableRef>(className);
  if (!instances) return {};
  return instances.Get<LuaMonoReflection>(instName);
}

void LuaBridge::ReadFields(const engine::FieldReader& fields) {
  // The current value serves as the default, so a field that the template leaves out keeps what
  // the component already has.
  ScriptName = fields.String("ScriptName", ScriptName);
  _instName = fields.String("_instName", _instName);
  const rapidjson::Value* object = fields.raw();
  if (object == nullptr || !object->IsObject()) return;
  auto list = object->FindMember("LuaKV");
  if (list == object->MemberEnd() || !list->value.IsArray()) return;
  // Cleared only once a real list has been found: a template without LuaKV keeps the present
  // values, while an empty list removes them.
  LuaKV.clear();
  for (const auto& entry : list->value.GetArray()) {
    engine::FieldReader pair(&entry);
    LuaKV.emplace_back(pair.String("Key"), pair.Float("Value"));
  }
}

void LuaBridge::Awake() {
  // Awake on a component that already holds an instance makes no second one and only forwards the
  // hook.
  if (!_luaObj) CreateInstance();
  Forward(kAwake);
}

void LuaBridge::CreateInstance() {
  const std::string& object = gameObject()->name();
  const engine::lua::LuaEnv* env = RunningScriptState();
  if (env == nullptr) {
    engine::LogError("LuaBridge on '{0}': no script state is running, so {1} makes no instance", object, ScriptName);
    return;
  }
  // Declared outside the guarded lambda so that the result survives it. The early return inside
  // counts as a normal end, so asked can be true while instance is still empty; both are tested
  // below.
  LuaMonoReflection instance;
  bool asked = Guarded([&] {
    auto script_class = env->GetGlobal<LuaMonoReflection>(ScriptName);
    if (!script_class) {
      engine::LogError("LuaBridge on '{0}': no script class named {1}", object, ScriptName);
      return;
    }
    // The class chooses the name, which replaces any name read from the template and becomes the
    // key for the lookup in luaMonoMap.
    _instName = script_class.CreateInst(ScriptName);
    instance = GetInst(*env, ScriptName, _instName);
    if (!instance) {
      engine::LogError("LuaBridge on '{0}': {1}.CreateInst gave '{2}', which luaMonoMap.{1} does not hold", object,
                       ScriptName, _instName);
    }
  });
  if (!asked || !instance) return;
  _luaObj = std::move(instance);
  // Owner and values are set before Awake forwards its hook, so the script's Awake can use them.
  // Separate guards mean that one failing entry is logged and the remaining ones are still linked.
  Guarded([&] { _luaObj.SetOwner(this); });
  for (const LuaKeyValue& entry : LuaKV) {
    Guarded([&] { _luaObj.LinkValue(entry.Key(), entry.Value()); });
  }
}

void LuaBridge::Forward(Hook hook) {
  // This checks the number of entries only; the table must also list the hooks in the order of the
  // enum.
  static_assert(std::size(kHookCalls) == kOnDistroy + 1, "one call per hook");
  // Each hook has one bit: kUpdate is 4, so a missing Update sets 1 << 4 = 16 and later updates
  // stop here, while the other hooks still go through.
  if (!_luaObj || (missing_hooks_ & (1u << hook))) return;
  if (!_luaObj.IsOpen()) {  // the script state was disposed: its instances went with it
    _luaObj = {};
    return;
  }
  const HookCall& call = kHookCalls[hook];
  try {
    (_luaObj.*call.call)();
  } catch (const engine::lua::LuaError& e) {
    LogScriptError(e);
    // Only the exact message for this hook mutes it. Any other script error is logged again each
    // time the hook fails.
    if (e.message() == std::string("no such function ") + call.name) missing_hooks_ |= 1u << hook;
  }
}

void LuaBridge::OnEnable() { Forward(kOnEnable); }
void LuaBridge::Start() { Forward(kStart); }
void LuaBridge::FixedUpdate() { Forward(kFixedUpdate); }
void LuaBridge::Update() { Forward(kUpdate); }
void LuaBridge::LateUpdate() { Forward(kLateUpdate); }
void LuaBridge::OnDisable() { Forward(kOnDisable); }

void LuaBridge::OnDistroy() {
  Forward(kOnDistroy);
  // Tested again because Forward empties _luaObj when the state is closed. The name is cleared
  // afterwards, since DestroyInst needs it.
  if (_luaObj) Guarded([this] { _luaObj.DestroyInst(_instName); });
  _instName.clear();
  _luaObj = {};
}

// If a script has already called OnDistroy, the instance is empty and this second pass calls
// nothing in the script.
void LuaBridge::OnDestroy() { OnDistroy(); }

}  // namespace Framework::Lua
