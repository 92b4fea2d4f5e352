// ScriptManager with real Lua and scripts served as content from bundles built by contentc.
#include <gtest/gtest.h>

#include <algorithm>

#include "boot/game_launcher.h"
#include "engine/lua/env.h"
#include "engine/lua/error.h"
#include "script/script_manager.h"
#include "storage/serialization.h"
#include "tests/script/script_host_fixture.h"

using Common::Utils::ScriptManager;

namespace {

// Main records every lifecycle call in the global list `trace`.
const char* kMain = R"(
trace = trace or {}
local util = require "Game.Util"
trace[#trace + 1] = "main:" .. util.name
function Awake() trace[#trace + 1] = "Awake" end
function Init() trace[#trace + 1] = "Init" end
function Update(dt) last_dt = dt end
function Pause(p) trace[#trace + 1] = "Pause:" .. tostring(p) end
function Quit() trace[#trace + 1] = "Quit" end
function Destory() trace[#trace + 1] = "Destory" end
)";

// The keys are serialized as one JSON list in the order given, and that order matters: the preload
// test expects the keys to be handled in exactly that sequence. The result is the text mounted as
// LuaMapFile.txt.
std::string MapOf(const std::vector<std::string>& keys) {
  return *Common::Template::Serialization<std::string>(keys).ToJson();
}

class ScriptManagerTest : public scripthosttest::ScriptHostTest {
 protected:
  // Mounts a working set of scripts together with the list of keys to preload. A file can be
  // mounted without being listed, which is how a test makes a module reachable through require
  // alone.
  void MountScripts(std::vector<std::string> listed, std::map<std::string, std::string> extra = {}) {
    std::map<std::string, std::string> files = {
        {"Assets/Scripts/Main.txt", kMain},
        {"Assets/Scripts/Game/Util.txt", "util_runs = (util_runs or 0) + 1\nreturn { name = 'util' }"},
        {"Assets/Scripts/Dispose.txt", "trace[#trace + 1] = 'Dispose'"},
        {"Assets/Configs/LuaMapFile.txt", MapOf(listed)}};
    // Assignment replaces a default entry with the same key, so a test can swap in its own
    // Main.txt through `extra`. Inserting without overwriting would leave kMain in place.
    for (auto& [k, v] : extra) files[k] = v;
    Mount(files);
  }
  ScriptManager& sm() { return *ScriptManager::Instance(); }
  std::string Eval(const std::string& expression) {
    // The value passes through tostring inside Lua, so the C++ side receives a string whatever the
    // type. A global that was never set comes back as the text "nil", which later tests compare
    // against.
    auto values = sm().LuaEnv()->DoString("return tostring(" + expression + ")", "probe");
    return values.at(0).As<std::string>();
  }
  std::string Trace() { return Eval("table.concat(trace, ',')"); }
  // A restart is spread over several frames, so nothing can be checked straight after RestartLua.
  // Six steps are enough for the short lists used here; the test with 45 keys steps by itself.
  void RestartAndSettle(int frames = 6) {
    sm().RestartLua();
    Step(frames);
  }
};

}  // namespace

TEST_F(ScriptManagerTest, RestartRunsMainAwakeThenInitOnceAndUpdatesWithDt) {
  MountScripts({"Assets/Scripts/Main.txt", "Assets/Scripts/Game/Util.txt"});
  RestartAndSettle();
  ASSERT_TRUE(sm().bInitCompleted());
  EXPECT_EQ(Trace(), "main:util,Awake,Init");
  // The frame time of 0.02 reaches Lua as a 32-bit float widened to a double,
  // 0.01999999955296516..., and Lua prints numbers with 14 significant digits. Plain "0.02" would
  // therefore not match.
  EXPECT_EQ(Eval("last_dt"), "0.019999999552965");
  // The second restart keeps the Lua globals: `trace = trace or {}` in Main finds the old list and
  // appends to it. The expected text is thus the first run followed by what the second one adds.
  RestartAndSettle();
  EXPECT_EQ(Trace(), "main:util,Awake,Init,main:util,Awake");  // Init only once; listed modules rerun
  EXPECT_EQ(Eval("util_runs"), "2");
  EXPECT_TRUE(log_->Contains("script preload lua file 2 successed, 0 failed!"));
}

// The restart's progress goes to whatever the upper layer installed; with nothing installed the
// restart still completes, says once that no launcher shows it, and makes none.
TEST_F(ScriptManagerTest, RestartProgressGoesToTheInstalledSinkOrIsLoggedOnceWithoutOne) {
  MountScripts({"Assets/Scripts/Main.txt", "Assets/Scripts/Game/Util.txt"});
  std::vector<float> shown;
  ScriptManager::SetProgressSink([&](float value) { shown.push_back(value); });
  RestartAndSettle();
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.front(), 10.0f);
  EXPECT_LE(shown.back(), 90.0f);

  // An empty function removes the sink and with it the lambda that refers to the local `shown`.
  // The count of 1 below covers the whole captured log, so the first restart must not have written
  // the line either.
  ScriptManager::SetProgressSink({});
  RestartAndSettle();
  ASSERT_TRUE(sm().bInitCompleted());
  const auto lines = log_->Messages(engine::LogKind::Log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ScriptManager: no launcher is there to show the script restart's progress"),
            1);
  EXPECT_EQ(ScriptManager::GlobalGameObject()->GetComponent<Game::GameLauncher>(), nullptr);
}

TEST_F(ScriptManagerTest, UnlistedModulesStayLoadedAcrossRestarts) {
  MountScripts({"Assets/Scripts/Main.txt"});
  // Util is not in the list and is loaded only by Main's require. On the second restart require
  // finds it already loaded and does not run its chunk again, so util_runs stays at 1, where a
  // listed Util reaches 2.
  RestartAndSettle();
  RestartAndSettle();
  EXPECT_EQ(Eval("util_runs"), "1");
}

TEST_F(ScriptManagerTest, PreloadHandlesTwentyKeysPerFrameAndLoadsMainWithTheLast) {
  std::vector<std::string> keys;
  std::map<std::string, std::string> extra;
  // Forty-four modules plus Main make 45 keys, with Main last. Each key gets a mounted file, as
  // the final log line expects 0 failed.
  for (int i = 1; i <= 44; ++i) {
    keys.push_back("Assets/Scripts/Mod" + std::to_string(i) + ".txt");
    extra[keys.back()] = "return {}";
  }
  keys.push_back("Assets/Scripts/Main.txt");
  MountScripts(keys, extra);
  sm().RestartLua();
  std::vector<int> handled;
  for (int frame = 0; frame < 8; ++frame) {
    Step();
    handled.push_back(sm().current());
  }
  // map load, parse frame, then 19, 20, 5 and the last key alone
  std::vector<int> expected_tail = {19, 39, 44, 45};
  // The search for 19 skips the frames spent on loading and parsing the list, so their number is
  // not fixed here. Eight steps must leave four entries from that point on, because the next
  // comparison reads four.
  auto first = std::find(handled.begin(), handled.end(), 19);
  ASSERT_NE(first, handled.end());
  EXPECT_EQ(std::vector<int>(first, first + 4), expected_tail);
  EXPECT_TRUE(sm().bInitCompleted());
  EXPECT_TRUE(log_->Contains("script preload lua file 45 successed, 0 failed!"));
}

TEST_F(ScriptManagerTest, AnEmptyListStillLoadsMain) {
  MountScripts({});
  RestartAndSettle();
  EXPECT_TRUE(sm().bInitCompleted());
  EXPECT_EQ(Trace(), "main:util,Awake,Init");
}

TEST_F(ScriptManagerTest, ListedNamesAreNeverRunAsCode) {
  // Pasted into a chunk of the form t['...'] = nil, this name would close the quote and bracket,
  // run `injected = true` and comment out the rest. The name has no mounted file either, and
  // startup must still complete.
  MountScripts({"Assets/Scripts/x'] = nil injected = true --.txt", "Assets/Scripts/Main.txt"});
  RestartAndSettle();
  EXPECT_EQ(Eval("injected"), "nil");
  EXPECT_TRUE(sm().bInitCompleted());
}

TEST_F(ScriptManagerTest, PauseQuitAndTheStopOrder) {
  MountScripts({"Assets/Scripts/Main.txt"});
  RestartAndSettle();
  engine_->SetApplicationPaused(true);
  engine_->SetApplicationPaused(false);
  // The environment is disposed when the manager is destroyed; a probe made after the manager reads
  // the trace in its own disable hook, which quit delivers after the manager's.
  ScriptManager* manager = &sm();
  // Read before Quit, because the stop hooks append to the same list. The two expected texts then
  // differ only by "Quit,Destory,Dispose", the last of which is written by the Dispose.txt chunk
  // and not by a function in Main.
  std::string trace_before_quit = Trace();
  std::string at_end;
  scripthosttest::TraceAtQuit::Attach(manager, &at_end);
  engine_->Quit();
  EXPECT_EQ(trace_before_quit, "main:util,Awake,Init,Pause:true,Pause:false");
  EXPECT_EQ(at_end, "main:util,Awake,Init,Pause:true,Pause:false,Quit,Destory,Dispose");
}

TEST_F(ScriptManagerTest, DispatcherPresentAndAbsent) {
  MountScripts({"Assets/Scripts/Main.txt"});
  RestartAndSettle();
  sm().DispathcLuaEvent({engine::lua::LuaValue("EVENT_AD_END")});  // none registered: nothing happens
  // The handler is registered from Lua through the bound Instance. The first dispatched value
  // arrives as `name` and the next as `a`, which gives "FS_ON_ANDROID_MSG:42".
  sm().LuaEnv()->DoString(
      "Common.Utils.ScriptManager.Instance:SetDispathcLuaEventFunc(function(name, a) got = name .. ':' .. tostring(a) end)",
      "chunk");
  sm().DispathcLuaEvent({engine::lua::LuaValue("FS_ON_ANDROID_MSG"), engine::lua::LuaValue(42)});
  EXPECT_EQ(Eval("got"), "FS_ON_ANDROID_MSG:42");
}

TEST_F(ScriptManagerTest, AFailingMainIsLoggedInTheScriptExceptionFormAndInitNeverRuns) {
  // Init is defined before the error is raised, so it exists when Main fails. `inited` staying nil
  // therefore shows that Init was not called, not that it was lacking.
  MountScripts({"Assets/Scripts/Main.txt"}, {{"Assets/Scripts/Main.txt", "function Init() inited = true end\nerror('bad main')"}});
  RestartAndSettle();
  EXPECT_FALSE(sm().bInitCompleted());
  EXPECT_EQ(Eval("inited"), "nil");
  bool found = false;
  for (const auto& line : log_->Messages(engine::LogKind::Error)) {
    // rfind with position 0 matches only at the start of the line, so it works as a prefix test.
    // Prefix, message and traceback must all be in the same line.
    found = found || (line.rfind("Script exception : ", 0) == 0 && line.find("bad main") != std::string::npos &&
                      line.find("\n stack traceback:") != std::string::npos);
  }
  EXPECT_TRUE(found);
}

TEST(ScriptManagerNames, ModulesAndKeysMapBothWays) {
  EXPECT_EQ(ScriptManager::ModuleToKey("Game.Net.Socket"), "Assets/Scripts/Game/Net/Socket.txt");
  EXPECT_EQ(ScriptManager::KeyToModule("Assets/Scripts/Game/Net/Socket.txt"), "Game.Net.Socket");
  EXPECT_EQ(ScriptManager::KeyToModule("Assets/Scripts/Main.txt"), "Main");
}
