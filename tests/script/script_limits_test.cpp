// Runaway scripts under ScriptManager: a lifecycle call that loops or allocates without end fails
// with the script error line, the manager goes on with the next frame, and quit hooks still run.
#include <gtest/gtest.h>

#include "engine/lua/env.h"
#include "engine/lua/script_limits.h"
#include "script/script_manager.h"
#include "storage/serialization.h"
#include "tests/script/script_host_fixture.h"

using Common::Utils::ScriptManager;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

class ScriptLimitsTest : public scripthosttest::ScriptHostTest {
 protected:
  ScriptLimitsTest() : saved_(engine::lua::DefaultScriptLimits()) {
    engine::lua::SetDefaultScriptLimits({0.05, 32 * kMiB});
  }
  ~ScriptLimitsTest() override { engine::lua::SetDefaultScriptLimits(saved_); }

  // Main records its hooks in `trace`; the first Update runs `runaway`, later ones count frames.
  void MountMain(const std::string& top, const std::string& runaway) {
    Mount({{"Assets/Scripts/Main.txt", "trace = {}\nframes = 0\n" + top + R"(
function Update(dt)
  frames = frames + 1
  if frames == 1 then
)" + runaway + R"(
  end
end
function Quit() trace[#trace + 1] = "Quit" end
)"},
           {"Assets/Scripts/Dispose.txt", "trace[#trace + 1] = 'Dispose'"},
           {"Assets/Configs/LuaMapFile.txt",
            *Common::Template::Serialization<std::string>(std::vector<std::string>{"Assets/Scripts/Main.txt"}).ToJson()}});
  }
  ScriptManager& sm() { return *ScriptManager::Instance(); }
  std::string Eval(const std::string& expression) {
    return sm().LuaEnv()->DoString("return tostring(" + expression + ")", "probe").at(0).As<std::string>();
  }
  bool Logged(const std::string& message, bool traceback = true) {
    for (const auto& line : log_->Messages(engine::LogKind::Error)) {
      if (line.rfind("Script exception : ", 0) == 0 && line.find(message) != std::string::npos &&
          (!traceback || line.find("\n stack traceback:") != std::string::npos)) {
        return true;
      }
    }
    return false;
  }

  engine::lua::ScriptLimits saved_;
};

struct Runaway {
  const char* name;
  const char* code;
  const char* message;
  bool traceback = true;  // a string doubling's one refused allocation unwinds before one is taken
};

// Each case meets one limit only: loops the budget, allocations the heap cap.
const engine::lua::ScriptLimits kBudgetOnly{0.05, 0};
const engine::lua::ScriptLimits kHeapOnly{0, 32 * kMiB};

const Runaway kRunaways[] = {
    {"Loop", "while true do end", "Lua call budget of 0.05 s exceeded"},
    {"LoopInsidePcallCaughtAgainAndAgain", "while true do pcall(function() while true do end end) end",
     "Lua call budget of 0.05 s exceeded"},
    {"TableGrowth", "local t = {} while true do t[#t + 1] = {} end", "Lua memory limit of 32 MiB reached"},
    {"GrowthInsidePcallCaughtAgainAndAgain",
     "while true do pcall(function() local t = {} while true do t[#t + 1] = {} end end) end",
     "Lua memory limit of 32 MiB reached"},
    {"StringDoubling", "local s = 'x' while true do s = s .. s end", "Lua memory limit of 32 MiB reached", false},
};

class RunawayUpdateTest : public ScriptLimitsTest, public ::testing::WithParamInterface<Runaway> {
 protected:
  RunawayUpdateTest() {
    const bool loop = std::string(GetParam().message).find("budget") != std::string::npos;
    engine::lua::SetDefaultScriptLimits(loop ? kBudgetOnly : kHeapOnly);
  }
};

}  // namespace

TEST_P(RunawayUpdateTest, EndsAsAScriptErrorTheGameGoesOnAndQuitHooksRun) {
  MountMain("", GetParam().code);
  sm().RestartLua();
  Step(8);
  ASSERT_TRUE(sm().bInitCompleted());
  EXPECT_TRUE(Logged(GetParam().message, GetParam().traceback));
  EXPECT_EQ(Eval("frames > 1"), "true") << "later Update calls run in full";
  // Quit delivers the manager's hooks before this probe's disable hook reads the trace.
  std::string at_end;
  scripthosttest::TraceAtQuit::Attach(&sm(), &at_end);
  engine_->Quit();
  EXPECT_EQ(at_end, "Quit,Dispose");
}

INSTANTIATE_TEST_SUITE_P(Runaways, RunawayUpdateTest, ::testing::ValuesIn(kRunaways),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptLimitsTest, ARunawayMainIsLoggedAndInitNeverRuns) {
  MountMain("while true do end", "");
  sm().RestartLua();
  Step(8);
  EXPECT_FALSE(sm().bInitCompleted());
  EXPECT_TRUE(Logged("Lua call budget of 0.05 s exceeded"));
}
