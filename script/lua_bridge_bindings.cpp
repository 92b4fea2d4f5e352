// Script surface of the script bridge components: Framework.Lua.LuaKeyValue and LuaBridge. Script
// instances themselves are plain tables (LuaMonoReflection is the host's view of them).
#include "script/lua_bridge_bindings.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "script/lua_bridge.h"

namespace Common::Utils {

using Framework::Lua::LuaBridge;
using Framework::Lua::LuaKeyValue;

namespace {

// Exposes the bridge component and its name-number pairs to scripts. Pairs cross the border as
// shared objects while the component stores plain values, so two helpers convert the list in
// either direction. Instances are handed out as their underlying tables, without the host's
// wrapper around them.
std::vector<std::shared_ptr<LuaKeyValue>> CopiesOf(const std::vector<LuaKeyValue>& values) {
  std::vector<std::shared_ptr<LuaKeyValue>> copies;
  // Every read makes new objects, so changing an entry of the list a script received does not
  // touch the bridge until the list is assigned back.
  for (const LuaKeyValue& value : values) copies.push_back(std::make_shared<LuaKeyValue>(value));
  return copies;
}

std::vector<LuaKeyValue> ValuesOf(const std::vector<std::shared_ptr<LuaKeyValue>>& entries) {
  std::vector<LuaKeyValue> values;
  for (const auto& entry : entries) {
    // Empty entries are dropped and the order is kept: a list of a, null, b gives the two values a
    // and b.
    if (entry) values.push_back(*entry);
  }
  return values;
}

}  // namespace

// LuaKeyValue is declared before LuaBridge, whose LuaKV property takes and returns such objects.
void RegisterLuaBridgeApi(engine::lua::Registry& registry) {
  registry.Class<LuaKeyValue>("Framework.Lua.LuaKeyValue")
      .Static("New", [](std::string key, float value) { return std::make_shared<LuaKeyValue>(std::move(key), value); })
      .Doc("a pair of a name and a number, for a LuaBridge's LuaKV")
      .Property("Key", &LuaKeyValue::Key, [](LuaKeyValue& kv, std::string key) { kv.SetKey(std::move(key)); })
      .Doc("the name LinkValue receives")
      .Property("Value", &LuaKeyValue::Value, &LuaKeyValue::SetValue)
      .Doc("the number LinkValue receives (32-bit)");

  // ScriptName is bound to the member itself, while _instName and _luaObj have getters only,
  // because the bridge sets them when it makes or releases the instance.
  registry.Class<LuaBridge>("Framework.Lua.LuaBridge")
      .Base<engine::Component>()
      .Property("ScriptName", &LuaBridge::ScriptName)
      .Doc("the script class (a global) whose CreateInst makes the instance when the component awakes")
      .Property(
          "LuaKV", [](const LuaBridge& bridge) { return CopiesOf(bridge.LuaKV); },
          [](LuaBridge& bridge, const std::vector<std::shared_ptr<LuaKeyValue>>& entries) {
            // Replaces the whole list. CreateInstance reads it during Awake, so an assignment
            // after the instance exists does not send new LinkValue calls.
            bridge.LuaKV = ValuesOf(entries);
          })
      .Doc("copies of the values handed to the instance through LinkValue before its Awake; assign a list to change them")
      .Getter("_instName", &LuaBridge::instName)
      .Doc("the name CreateInst gave the instance in luaMonoMap; empty without one")
      .Getter("_luaObj", [](const LuaBridge& bridge) { return bridge.luaObj().table(); })
      .Doc("the script instance, or nil")
      .Method("OnDistroy", &LuaBridge::OnDistroy)
      .Doc("calls the instance's OnDistroy and DestroyInst, then lets it go; no hook reaches it afterwards")
      .Static("GetInst",
              [](const std::string& className, const std::string& instName) {
                // Unwraps the result to its table, which for an empty instance reaches the script
                // as nil.
                return LuaBridge::GetInst(className, instName).table();
              })
      .Doc("luaMonoMap[className][instName], or nil");
}

// Kept apart from the script registration: this one concerns the engine's component registry and
// needs no Lua registry.
void RegisterLuaBridgeComponents() { engine::ComponentRegistry::Register<LuaBridge>(); }

}  // namespace Common::Utils
