// gameclient run with a Lua behaviour attached through an object template: a content source tree
// whose Main instantiates a template carrying Framework.Lua.LuaBridge, and the behaviour's hooks
// reaching the log from its Awake to the application's quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/gameclient/demo_tree.h"
#include "tests/support/process.h"
#include "tests/support/launcher_client.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;


using testsupport::launcher::WriteFile;

// Runs the client as a separate process on a content tree with a small Lua behaviour, and follows
// that behaviour through its log. The main script's Init asks for the template to be instantiated,
// the bridge in the template creates a Spinner and hands it its speed, and the hooks then print as
// the object wakes, starts, turns and is disabled. The test reads the log back as one string,
// checks the hooks' order by their positions, and compares the number of updates with the angle
// reached.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The class Spinner registers one instance per bridge; its hooks print what they see.
constexpr const char* kMain = R"(
luaMonoMap = {}
Spinner = {}
Spinner.__index = Spinner
local made = 0
function Spinner:CreateInst(className)
  made = made + 1
  local name = 'spin' .. made
  luaMonoMap[className] = luaMonoMap[className] or {}
  luaMonoMap[className][name] = setmetatable({ updates = 0 }, Spinner)
  return name
end
function Spinner:DestroyInst(name) luaMonoMap.Spinner[name] = nil end
function Spinner:LinkValue(key, value) self[key] = value end
local function Say(self, what)
  print(string.format('bridge: %s %s at frame %d', self.owner.gameObject.name, what, engine.Time.frameCount))
end
function Spinner:Awake() Say(self, 'awake with speed ' .. self.speed) end
function Spinner:OnEnable() end
function Spinner:Start() Say(self, 'started') end
function Spinner:FixedUpdate() end
function Spinner:Update()
  self.updates = self.updates + 1
  local t = self.owner.transform
  t.localEulerAngles = { x = 0, y = t.localEulerAngles.y + self.speed * engine.Time.deltaTime, z = 0 }
end
function Spinner:LateUpdate() end
function Spinner:OnDisable()
  Say(self, string.format('disabled after %d updates, turned %.0f', self.updates, self.owner.transform.localEulerAngles.y))
end
function Spinner:OnDistroy() end

local owner = {}
function Init()
  Common.Utils.ResManager.Instance:AInstantiateAsync('Assets/Prefabs/Spinning.template.json', owner, function() end)
end
)";

// The LuaKV entry arrives through Spinner:LinkValue as self.speed, which must happen before Awake
// because Awake prints it. The value 50 is logged as 50.0, since it reaches Lua as a
// floating-point number.
constexpr const char* kTemplate = R"({"name": "Spinning", "components": [
  {"type": "Framework.Lua.LuaBridge", "ScriptName": "Spinner", "LuaKV": [{"Key": "speed", "Value": 50}]}]})";

TEST(RunLuaBridge, ATemplateBuiltObjectRunsItsLuaBehaviourUntilQuit) {
  testsupport::TempDir dir;
  const fs::path tree = dir.File("tree");
  gameclient_test::CopyDemoLauncher(tree, {"Assets/Res/Text"});
  // Both scripts named here are written below; the second stays empty because this test needs
  // nothing from it.
  WriteFile(tree / "Assets/Configs/LuaMapFile.txt", R"({"target": ["Assets/Scripts/Main.txt", "Assets/Scripts/Dispose.txt"]})");
  WriteFile(tree / "Assets/Scripts/Main.txt", kMain);
  WriteFile(tree / "Assets/Scripts/Dispose.txt", "");
  WriteFile(tree / "Assets/Prefabs/Spinning.template.json", kTemplate);

  // With --dt 0.02 and speed 50, each update turns the object by exactly 1 degree. At most 60
  // frames keep the angle under 360, so it never wraps and can be compared with the update count.
  auto result = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + tree.string() +
                                        "' --frames 60 --dt 0.02 --quiet --data '" + dir.File("data").string() + "' --log '" +
                                        dir.File("client.log").string() + "'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string log = ReadAll(dir.File("client.log"));
  // The frame number is left out of the search because the template is instantiated
  // asynchronously.
  const size_t awake = log.find("log\tbridge: Spinning awake with speed 50.0 at frame ");
  const size_t started = log.find("log\tbridge: Spinning started at frame ");
  const size_t disabled = log.find("log\tbridge: Spinning disabled after ");
  ASSERT_NE(awake, std::string::npos) << log;
  EXPECT_LT(awake, started) << log;
  // A missing start line gives npos, the largest size_t, and so fails here.
  ASSERT_LT(started, disabled) << log;
  // Every update turned the object by speed × dt: 50 × 0.02 per frame over the frames it ran.
  int updates = 0;
  int turned = 0;
  // The script prints the angle with %.0f, already rounded to a whole number, so %d can read it.
  ASSERT_EQ(std::sscanf(log.c_str() + disabled, "log\tbridge: Spinning disabled after %d updates, turned %d", &updates, &turned), 2)
      << log;
  // A lower bound, since loading takes some of the 60 frames; it also keeps the next check from
  // passing as 0 equals 0.
  EXPECT_GT(updates, 10);
  EXPECT_EQ(turned, updates);
  EXPECT_EQ(log.find("error\t"), std::string::npos) << log;
}

}  // namespace
