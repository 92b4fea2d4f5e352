// The demo game (examples/demo) packed by contentc and run by the script manager: its rounds and
// summary, the HUD under the interface canvas with its score, the content it files under its
// session, the quit it asks for at the end, its save record across runs.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/game_define.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"
#include "script/script_manager.h"
#include "tests/script/script_host_fixture.h"

using Common::Utils::ScriptManager;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo";
constexpr const char* kConfigKey = "Assets/Configs/Game.txt";
constexpr const char* kHudKey = "Assets/Prefabs/Hud.template.json";

// The demo's layout with every group in the package, so no content server is needed.
std::string LocalLayout() {
  rapidjson::Document layout;
  layout.Parse(contenttest::ReadText(kDemo / "content.json").c_str());
  for (auto& group : layout["groups"].GetArray()) {
    if (group.HasMember("remote")) group["remote"].SetBool(false);
  }
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  layout.Accept(writer);
  return out.GetString();
}

struct Round {
  int number, of, points, score;
};

class DemoGameTest : public scripthosttest::ScriptHostTest {
 protected:
  // A run ends as the application does.
  void TearDown() override {
    if (!engine_->hasQuit()) engine_->Quit();
  }
  // Packs the demo's assets and version record and mounts them on the current engine.
  void MountDemo() {
    std::map<std::string, std::string> files = {{"content.json", LocalLayout()},
                                                {"version.txt", contenttest::ReadText(kDemo / "version.txt")}};
    for (const auto& entry : fs::recursive_directory_iterator(kDemo / "Assets")) {
      if (entry.is_regular_file()) files[fs::relative(entry.path(), kDemo).string()] = contenttest::ReadText(entry.path());
    }
    Mount(files);
  }
  // Starts the scripts with print recorded in the global list `printed`.
  void StartGame() {
    sm().InitLuaEnv();
    sm().SafeDoString(R"(
      printed = {}
      print = function(...)
        local parts = table.pack(...)
        for i = 1, parts.n do parts[i] = tostring(parts[i]) end
        printed[#printed + 1] = table.concat(parts, '\t', 1, parts.n)
      end)");
    sm().RestartLua();
  }
  // Quits the application and starts a new engine over the same package and data folder.
  void RestartClient() {
    engine_->Quit();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    MountDemo();
  }
  ScriptManager& sm() { return *ScriptManager::Instance(); }
  Common::Utils::ResManager& res() { return *Common::Utils::ResManager::Instance(); }

  std::vector<std::string> Printed() {
    std::vector<std::string> lines;
    if (!sm().LuaEnv() || !sm().LuaEnv()->IsOpen()) return lines;
    auto text = sm().LuaEnv()->DoString("return table.concat(printed or {}, '\\n')", "probe").at(0).As<std::string>();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool HasLine(const std::string& prefix) {
    for (const auto& line : Printed()) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  // Steps frames until a printed line starts with prefix (at most 200 frames).
  void StepUntilPrinted(const std::string& prefix) {
    for (int i = 0; i < 200 && !HasLine(prefix); ++i) Step();
    ASSERT_TRUE(HasLine(prefix)) << prefix << " never printed; printed:\n" << testing::PrintToString(Printed());
  }
  std::vector<Round> Rounds() {
    static const std::regex pattern(R"(demo: round (\d+)/(\d+) \+(\d+) score (\d+) streak \d+)");
    std::vector<Round> rounds;
    std::smatch m;
    for (const auto& line : Printed()) {
      if (std::regex_match(line, m, pattern)) {
        rounds.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
      }
    }
    return rounds;
  }
  fs::path SaveFile() { return out_.File("data") / "demo_save.json"; }
  // Error and exception lines of the log.
  std::vector<std::string> Failures() {
    std::vector<std::string> failures;
    for (const auto& line : log_->lines) {
      if (line.kind == engine::LogKind::Error || line.kind == engine::LogKind::Exception) failures.push_back(line.message);
    }
    return failures;
  }
  // Plays a whole run; returns its final score.
  int PlayToTheEnd() {
    StepUntilPrinted("demo: finished ");
    auto rounds = Rounds();
    return rounds.empty() ? -1 : rounds.back().score;
  }
};

}  // namespace

TEST_F(DemoGameTest, APlayLoadsItsContentPlaysEveryRoundThenReleasesItAll) {
  MountDemo();
  StartGame();
  StepUntilPrinted("demo: round 1/");
  // While playing: the config and the HUD are filed as keyed content, the HUD is on the interface
  // canvas, its title is localized and its score text follows the rounds.
  EXPECT_TRUE(res().m_dictKeyedAssetInfo.count(kConfigKey));
  EXPECT_TRUE(res().m_dictKeyedAssetInfo.count(kHudKey));
  engine::GameObject* hud = engine::GameObject::Find("Hud");
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(Game::GameDefine::UICanvas(), nullptr);
  EXPECT_EQ(hud->transform()->parent(), Game::GameDefine::UICanvas()->transform());
  engine::Transform* title = hud->transform()->Find("TxtTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->GetComponent<engine::Text>()->text(), "Demo Game");
  const engine::Text* score = hud->transform()->Find("TxtScore")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(score->text(), std::to_string(Rounds().back().score));
  StepUntilPrinted("demo: round 2/");
  EXPECT_EQ(score->text(), std::to_string(Rounds().back().score));
  EXPECT_FALSE(engine_->quitRequested()) << "no quit while playing";

  StepUntilPrinted("demo: finished ");
  auto lines = Printed();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Main.Awake");
  EXPECT_EQ(lines[1], "Main.Init");
  EXPECT_THAT(lines, testing::Contains("demo: Welcome! This is play 1."));

  auto rounds = Rounds();
  ASSERT_FALSE(rounds.empty());
  int total = 0;
  for (size_t i = 0; i < rounds.size(); ++i) {
    total += rounds[i].points;
    EXPECT_EQ(rounds[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(rounds[i].of, static_cast<int>(rounds.size()));
    EXPECT_EQ(rounds[i].score, total) << "round " << i + 1;
  }
  const std::string summary = "demo: finished " + std::to_string(rounds.size()) + " rounds, score " +
                              std::to_string(total) + ", best " + std::to_string(total) + ", plays 1";
  EXPECT_THAT(lines, testing::Contains(summary));
  EXPECT_THAT(lines, testing::Contains("demo: Well played! Final score " + std::to_string(total) + "."));

  // After the summary: the session's content is released, the HUD destroyed, and the application
  // asked to quit.
  EXPECT_THAT(lines, testing::Contains("demo: content released, HUD gone"));
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_EQ(engine_->quitCode(), 0);
  EXPECT_FALSE(res().m_dictKeyedAssetInfo.count(kConfigKey));
  EXPECT_FALSE(res().m_dictKeyedAssetInfo.count(kHudKey));
  EXPECT_TRUE(res().m_dictReferAssetInfo.empty());
  EXPECT_EQ(engine::GameObject::Find("Hud"), nullptr);
  Step(10);
  EXPECT_EQ(Rounds().size(), rounds.size()) << "no round after the last";
  EXPECT_THAT(Failures(), testing::IsEmpty());
}

TEST_F(DemoGameTest, TheSaveRecordCountsPlaysAndKeepsTheBestScoreAcrossRuns) {
  MountDemo();
  StartGame();
  const int first = PlayToTheEnd();
  EXPECT_EQ(contenttest::ReadText(SaveFile()), R"({"best":)" + std::to_string(first) + R"(,"plays":1})");

  RestartClient();
  StartGame();
  const int second = PlayToTheEnd();
  EXPECT_EQ(second, first) << "the rounds are deterministic";
  EXPECT_TRUE(HasLine("demo: play 2, best so far " + std::to_string(first)));
  EXPECT_TRUE(HasLine("demo: Welcome! This is play 2."));
  EXPECT_THAT(Printed(), testing::Contains(HasSubstr(", plays 2")));
  EXPECT_EQ(contenttest::ReadText(SaveFile()), R"({"best":)" + std::to_string(first) + R"(,"plays":2})");
  EXPECT_FALSE(fs::exists(SaveFile().string() + ".tmp"));
}

TEST_F(DemoGameTest, AnUnreadableSaveFileStartsANewRecordAndIsReplaced) {
  MountDemo();
  contenttest::WriteFile(SaveFile(), "{\"plays\": 7, oops");
  StartGame();
  const int score = PlayToTheEnd();
  EXPECT_TRUE(HasLine("demo: the save file demo_save.json is unreadable; starting a new record"));
  EXPECT_TRUE(HasLine("demo: play 1, best so far 0"));
  EXPECT_EQ(contenttest::ReadText(SaveFile()), R"({"best":)" + std::to_string(score) + R"(,"plays":1})");
}

TEST_F(DemoGameTest, QuittingMidPlayStopsItCountsThePlayAndReleasesItsContent) {
  MountDemo();
  StartGame();
  StepUntilPrinted("demo: round 2/");
  engine::Ref<engine::GameObject> hud = engine::GameObject::Find("Hud");
  ASSERT_TRUE(hud);
  engine_->Quit();
  EXPECT_FALSE(hud) << "released at quit";
  EXPECT_FALSE(res().m_dictKeyedAssetInfo.count(kHudKey));
  EXPECT_THAT(contenttest::ReadText(SaveFile()), HasSubstr(R"("plays":1})"));
  EXPECT_THAT(Failures(), testing::IsEmpty()) << "quit, the disable hooks and Dispose run cleanly";
}

TEST_F(DemoGameTest, ConfigTextsRunWithoutGlobalsAndBadValuesFallBackToDefaults) {
  MountDemo();
  StartGame();
  StepUntilPrinted("Main.Init");
  struct Case {
    const char* text;  // Lua expression of the config text
    const char* expected;  // the parsed rounds, round_seconds and seed
    const char* line;      // a line Parse prints ("" for none)
  };
  const Case cases[] = {
      {"'return { rounds = 3, round_seconds = 0.5, seed = 9 }'", "3 0.5 9", ""},
      {"'return { rounds = 0, round_seconds = -1, seed = 2.5 }'", "5 0.1 1", "demo: config rounds = 0 is not valid; using 5"},
      {"'return { rounds = \"3\" }'", "5 0.1 1", "demo: config rounds = 3 is not valid; using 5"},
      {"'os.remove(\"x\") return {}'", "5 0.1 1", "attempt to index a nil value (global 'os')"},
      {"'return 42'", "5 0.1 1", "is not a table (42); using defaults"},
      {"'not lua at all'", "5 0.1 1", "is not a table"},
      {"nil", "5 0.1 1", "demo: config Assets/Configs/Game.txt did not load; using defaults"},
  };
  for (const Case& c : cases) {
    std::string got = sm().LuaEnv()
                          ->DoString(std::string("printed = {} local c = require('Game.Config').Parse(") + c.text +
                                         ") return string.format('%s %s %s', c.rounds, c.round_seconds, c.seed)",
                                     "probe")
                          .at(0)
                          .As<std::string>();
    EXPECT_EQ(got, c.expected) << c.text;
    if (*c.line) {
      EXPECT_THAT(Printed(), testing::Contains(HasSubstr(c.line))) << c.text;
    }
  }
}
