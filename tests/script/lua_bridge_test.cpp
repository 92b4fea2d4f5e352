// LuaBridge over real Lua: object templates naming script classes, the instances their classes make
// and register in luaMonoMap, the values linked before Awake, the hooks forwarded frame by frame,
// and the component left without an instance when the class or the instance is not there.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "script/lua_bridge.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"

using Common::Utils::ScriptManager;
using Framework::Lua::LuaBridge;

namespace {

// A script class as games write them: CreateInst makes an instance, files it under
// luaMonoMap[className][name] and returns the name; every hook appends "<name>:<hook>@<frame>" to
// `trace` (LinkValue adds "key=value").
constexpr const char* kMoverClass = R"(
  trace = {}
  luaMonoMap = {}
  local made = 0
  Mover = {}
  Mover.__index = Mover
  local function Note(self, what) trace[#trace + 1] = self.name .. ':' .. what end
  function Mover:CreateInst(className)
    made = made + 1
    local inst = setmetatable({ name = className .. '#' .. made }, Mover)
    luaMonoMap[className] = luaMonoMap[className] or {}
    luaMonoMap[className][inst.name] = inst
    return inst.name
  end
  function Mover:DestroyInst(name)
    Note(self, 'DestroyInst ' .. name)
    luaMonoMap.Mover[name] = nil
  end
  function Mover:LinkValue(k, v) Note(self, string.format('%s=%g', k, v)) end
  for _, hook in ipairs { 'Awake', 'OnEnable', 'Start', 'FixedUpdate', 'Update', 'LateUpdate', 'OnDisable',
                          'OnDistroy' } do
    Mover[hook] = function(self) Note(self, hook .. '@' .. engine.Time.frameCount) end
  end
  function Trace() local t = table.concat(trace, ' ') trace = {} return t end
)";

class LuaBridgeTest : public testsupport::EngineTest {
 protected:
  LuaBridgeTest() { Game::RegisterFrameworkComponents(); }

  // The script manager's state with the Mover class defined.
  void StartScripts() {
    ScriptManager::Instance()->InitLuaEnv();
    Lua(kMoverClass);
  }
  std::string Lua(const std::string& code) {
    auto results = ScriptManager::Instance()->LuaEnv()->DoString(code, "test");
    return results.empty() ? "" : results[0].As<std::string>();
  }
  std::string Trace() { return Lua("return Trace()"); }

  // Instantiates a template of one object per bridge entry ("{...}" component bodies after "type").
  engine::GameObject* Build(const std::string& children) {
    auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Root", "children": [)" + children + "]}");
    EXPECT_TRUE(parsed) << parsed.message();
    return parsed ? (*parsed)->Instantiate() : nullptr;
  }
  static LuaBridge* BridgeOn(const std::string& name) { return engine::GameObject::Find(name)->GetComponent<LuaBridge>(); }
  std::vector<std::string> Errors() { return log_->Messages(engine::LogKind::Error); }
};

TEST_F(LuaBridgeTest, EachComponentGetsItsOwnInstanceWithItsValuesLinkedBeforeAwake) {
  StartScripts();
  Build(R"(
    {"name": "A", "components": [{"type": "Framework.Lua.LuaBridge", "ScriptName": "Mover",
                                  "LuaKV": [{"Key": "speed", "Value": 2.5}, {"Key": "jump", "Value": -1}]}]},
    {"name": "B", "components": [{"type": "LuaBridge", "ScriptName": "Mover"}]})");

  // Depth first in tree order; B has no values, so no LinkValue call.
  EXPECT_EQ(Trace(), "Mover#1:speed=2.5 Mover#1:jump=-1 Mover#1:Awake@0 Mover#1:OnEnable@0 Mover#2:Awake@0 Mover#2:OnEnable@0");
  EXPECT_EQ(BridgeOn("A")->instName(), "Mover#1");
  EXPECT_EQ(BridgeOn("B")->instName(), "Mover#2");
  EXPECT_EQ(Lua("return luaMonoMap.Mover['Mover#1'].owner.gameObject.name .. luaMonoMap.Mover['Mover#2'].owner.gameObject.name"), "AB");
  EXPECT_TRUE(BridgeOn("A")->luaObj().table() == LuaBridge::GetInst("Mover", "Mover#1").table());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaBridgeTest, HooksFollowTheFrameAndDestructionUnregistersTheInstance) {
  StartScripts();
  Build(R"({"name": "A", "components": [{"type": "LuaBridge", "ScriptName": "Mover"}]})");
  Step(2);  // fixed steps run before Start, so the first frame has none
  EXPECT_EQ(Trace(),
            "Mover#1:Awake@0 Mover#1:OnEnable@0 Mover#1:Start@1 Mover#1:Update@1 Mover#1:LateUpdate@1 "
            "Mover#1:FixedUpdate@2 Mover#1:Update@2 Mover#1:LateUpdate@2");

  LuaBridge* bridge = BridgeOn("A");
  bridge->SetEnabled(false);
  Step();
  bridge->SetEnabled(true);
  EXPECT_EQ(Trace(), "Mover#1:OnDisable@2 Mover#1:OnEnable@3");

  engine::Destroy(bridge->gameObject());
  Step();
  EXPECT_EQ(Trace(), "Mover#1:OnDisable@4 Mover#1:OnDistroy@4 Mover#1:DestroyInst Mover#1");
  EXPECT_EQ(Lua("return tostring(next(luaMonoMap.Mover))"), "nil");
  Step();
  EXPECT_EQ(Trace(), "");
}

TEST_F(LuaBridgeTest, OnDistroyFromScriptEndsTheInstanceAndLaterHooksCallNothing) {
  StartScripts();
  Build(R"({"name": "A", "components": [{"type": "LuaBridge", "ScriptName": "Mover"}]})");
  Trace();
  Lua(R"(
    local bridge = engine.GameObject.Find('A'):GetComponent('Framework.Lua.LuaBridge')
    seen = bridge._instName .. ' ' .. tostring(bridge._luaObj == Framework.Lua.LuaBridge.GetInst('Mover', 'Mover#1'))
    bridge:OnDistroy()
    seen = seen .. ' [' .. bridge._instName .. '] ' .. tostring(bridge._luaObj))");
  EXPECT_EQ(Lua("return seen"), "Mover#1 true [] nil");
  Step();
  engine::Destroy(engine::GameObject::Find("A"));
  Step();
  EXPECT_EQ(Trace(), "Mover#1:OnDistroy@0 Mover#1:DestroyInst Mover#1");
}

// A bridge on an object that is not active yet takes its class and values from a script before it
// awakes.
TEST_F(LuaBridgeTest, AScriptConfiguresABridgeBeforeItsObjectActivates) {
  StartScripts();
  Build(R"({"name": "Later", "active": false, "components": [{"type": "LuaBridge"}]})");
  Lua(R"(
    local object = engine.GameObject.Find('Root').transform:Find('Later').gameObject
    local bridge = object:GetComponent('Framework.Lua.LuaBridge')
    bridge.ScriptName = 'Mover'
    bridge.LuaKV = { Framework.Lua.LuaKeyValue.New('hp', 3), Framework.Lua.LuaKeyValue.New('mp', 0.5) }
    object:SetActive(true))");
  EXPECT_EQ(Trace(), "Mover#1:hp=3 Mover#1:mp=0.5 Mover#1:Awake@0 Mover#1:OnEnable@0");
  EXPECT_EQ(Lua("local kv = engine.GameObject.Find('Later'):GetComponent('LuaBridge').LuaKV return kv[2].Key .. kv[2].Value"),
            "mp0.5");
}

TEST_F(LuaBridgeTest, AClassOrInstanceThatIsNotThereLeavesTheComponentWithoutOne) {
  struct Case {
    const char* script_name;
    const char* error;
  };
  const Case kCases[] = {
      {"Nobody", "LuaBridge on 'A': no script class named Nobody"},
      {"Liar", "LuaBridge on 'A': Liar.CreateInst gave 'ghost', which luaMonoMap.Liar does not hold"},
  };
  StartScripts();
  Lua("Liar = setmetatable({}, { __index = Mover }) function Liar:CreateInst() return 'ghost' end");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script_name);
    log_->Clear();
    engine::GameObject* root =
        Build(std::string(R"({"name": "A", "components": [{"type": "LuaBridge", "ScriptName": ")") + c.script_name +
              R"(", "LuaKV": [{"Key": "k", "Value": 1}]}]})");
    Step(2);
    engine::Destroy(root);
    Step();
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
    EXPECT_EQ(Trace(), "");
  }
}

TEST_F(LuaBridgeTest, WithoutARunningScriptStateTheBridgeLogsAndMakesNoManager) {
  Build(R"({"name": "A", "components": [{"type": "LuaBridge", "ScriptName": "Mover"}]})");
  Step();
  EXPECT_EQ(Errors(), std::vector<std::string>{"LuaBridge on 'A': no script state is running, so Mover makes no instance"});
  EXPECT_EQ(engine::GameObject::Find(ScriptManager::kGlobalName), nullptr);
  EXPECT_FALSE(BridgeOn("A")->luaObj());
}

// A hook the instance lacks is reported once with the bridge's message; the others keep running.
TEST_F(LuaBridgeTest, AMissingHookIsReportedOnceAndOtherHooksGoOn) {
  StartScripts();
  Lua("Mover.Update = nil");
  Build(R"({"name": "A", "components": [{"type": "LuaBridge", "ScriptName": "Mover"}]})");
  Step(3);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Script exception : no such function Update\n", 0), 0u) << errors[0];
  EXPECT_NE(Trace().find("Mover#1:LateUpdate@3"), std::string::npos);
}

}  // namespace
