// LuaMonoReflection: a script instance behind a LuaBridge, seen from the host. Each operation calls
// the table's function of the same name with the table as first argument; a table without that
// function raises engine::lua::LuaError "no such function <name>".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/lua/host_object.h"
#include "engine/lua/table.h"

namespace Framework::Lua {

class LuaMonoReflection : public engine::lua::LuaInterface {
 public:
  using LuaInterface::LuaInterface;

  void Awake() const { Invoke("Awake"); }
  void OnEnable() const { Invoke("OnEnable"); }
  void Start() const { Invoke("Start"); }
  void FixedUpdate() const { Invoke("FixedUpdate"); }
  void Update() const { Invoke("Update"); }
  void LateUpdate() const { Invoke("LateUpdate"); }
  void OnDisable() const { Invoke("OnDisable"); }
  void OnDistroy() const { Invoke("OnDistroy"); }
  // Asks a class table for a new instance; returns the name it is registered under in luaMonoMap.
  std::string CreateInst(const std::string& className) const { return Invoke<std::string>("CreateInst", className); }
  void DestroyInst(const std::string& instName) const { Invoke("DestroyInst", instName); }
  void LinkValue(const std::string& key, float value) const { Invoke("LinkValue", key, value); }

  // The table's field "owner": the component that carries the instance.
  void SetOwner(engine::Component* owner) const { table().Set("owner", owner); }
  engine::Component* owner() const { return table().Get<engine::Component*>("owner"); }

  // True while the table's script state is open: calls through a closed one would only fail.
  bool IsOpen() const { return table().ref().IsOpen(); }
};

}  // namespace Framework::Lua
