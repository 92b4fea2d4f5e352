// LuaBridge: a component whose behaviour is a Lua script instance.
//
// When the component is created (Awake) it reads the script global named ScriptName (a class
// table of the script manager's state), calls its CreateInst(ScriptName), looks the returned name
// up in the script registry luaMonoMap[ScriptName][name], sets the instance's owner to this
// component, hands it every LuaKV entry in order through LinkValue and calls its Awake. From then on
// the component forwards OnEnable, Start, FixedUpdate, Update, LateUpdate and OnDisable as the engine
// delivers them, and its destruction to OnDistroy.
//
// A ScriptName that names no global, or a name CreateInst returns that luaMonoMap does not hold,
// is logged as an error and leaves the component without an instance: no hook calls anything.
// Script errors are logged as "Script exception : {0}\n {1}" and not passed on. A hook the instance
// has no function for is logged once ("no such function <name>") and not called again, so a missing
// Update does not fill the log every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "script/lua_bridge_key_value.h"
#include "script/lua_bridge_reflection.h"

namespace engine::lua {
class LuaEnv;
}

namespace Framework::Lua {

class LuaBridge : public engine::Component {
  ENGINE_COMPONENT("Framework.Lua.LuaBridge")

 public:
  // The script class: a global of the script state.
  std::string ScriptName = "DefaultName";
  // Values handed to the instance before its Awake.
  std::vector<LuaKeyValue> LuaKV;

  // The name CreateInst returned (empty without an instance or after OnDistroy).
  const std::string& instName() const { return _instName; }
  // The script instance; empty when there is none.
  const LuaMonoReflection& luaObj() const { return _luaObj; }

  // luaMonoMap[className][instName] of the script manager's state; empty when absent or when no
  // script state is running.
  static LuaMonoReflection GetInst(const std::string& className, const std::string& instName);
  static LuaMonoReflection GetInst(const engine::lua::LuaEnv& env, const std::string& className,
                                   const std::string& instName);

  // Calls the instance's OnDistroy, then its DestroyInst(_instName), empties _instName and lets the
  // instance go. Runs when the component is destroyed; scripts may call it earlier.
  void OnDistroy();

  // Template fields: "ScriptName", "_instName" (replaced by what CreateInst returns) and "LuaKV",
  // a list of {"Key": text, "Value": number}.
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum Hook : unsigned;
  void CreateInstance();
  // Calls the hook on the instance, if there is one and its state is still open.
  void Forward(Hook hook);

  std::string _instName;
  LuaMonoReflection _luaObj;
  unsigned missing_hooks_ = 0;  // bits of the hooks the instance turned out not to have
};

}  // namespace Framework::Lua
