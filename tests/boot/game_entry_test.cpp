// The boot: safe-area fitting, canvas scaling and the two start-up steps.
#include <gtest/gtest.h>

#include "boot/game_entry.h"
#include "boot/game_launcher.h"
#include "boot/update_view.h"
#include "engine/core/messages.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "tests/boot/boot_fixture.h"

using Game::GameEntry;

namespace {

// Each lookup starts from the current UI canvas and takes a path below it. A pointer it returned
// belongs to the engine that was running then, so look the object up again once engine_ has been
// replaced.
class GameEntryTest : public testsupport::BootTest {
 protected:
  engine::RectTransform* Rect(const char* path) {
    return static_cast<engine::RectTransform*>(Game::GameDefine::UICanvas()->transform()->Find(path));
  }
};

}  // namespace

TEST_F(GameEntryTest, SafeAreaFitsTheNotchAreaAndTheBanners) {
  struct Case {
    int w, h;
    engine::Rect safe;
    engine::Vector2 min, max;
  };
  // The area's left, right and top edges become anchors as fractions of the screen: in the last
  // case 88 + 2164 = 2252, so x runs from 88/2340 to 2252/2340. The bottom inset is not applied: a
  // safe area starting at y 60 still expects a lower anchor of 0, and its top, 60 + 2280 = 2340,
  // gives 1.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {1080, 2340, {0, 0, 1080, 2240}, {0, 0}, {1, 2240.0f / 2340}},
      {1080, 2340, {0, 60, 1080, 2280}, {0, 0}, {1, 1}},
      {2340, 1080, {88, 0, 2164, 1080}, {88.0f / 2340, 0}, {2252.0f / 2340, 1}},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps the anchors of one case out of the next. It also needs its
    // resource root again before the canvas is looked up.
    engine_ = std::make_unique<engine::Engine>();
    engine_->resources().SetRoot(std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
    engine_->screen().SetSize(c.w, c.h);
    engine_->screen().safeArea = c.safe;
    engine::RectTransform* notch = Rect("NotchFit");
    GameEntry::FixScreenMatching(notch->gameObject());
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " safe y " << c.safe.y);
    EXPECT_FLOAT_EQ(notch->anchorMin().x, c.min.x);
    EXPECT_FLOAT_EQ(notch->anchorMin().y, c.min.y);
    EXPECT_FLOAT_EQ(notch->anchorMax().x, c.max.x);
    EXPECT_FLOAT_EQ(notch->anchorMax().y, c.max.y);
    // The upper banner starts exactly where the fitted area ends, at 2240/2340 in the second case,
    // so the two neither overlap nor leave a gap.
    EXPECT_FLOAT_EQ(Rect("UIBannerUp")->anchorMin().y, c.max.y);
    EXPECT_FLOAT_EQ(Rect("UIBannerUp")->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(Rect("UIBannerBotton")->anchorMax().y, 0);
    EXPECT_FLOAT_EQ(Rect("UIBannerBotton")->anchorMax().x, 1);
    EXPECT_TRUE(Rect("UIBannerUp")->gameObject()->activeSelf());
    EXPECT_TRUE(Rect("UIBannerBotton")->gameObject()->activeSelf());
  }
}

TEST_F(GameEntryTest, FittingToleratesMissingBanners) {
  engine::GameObject* lone = engine::GameObject::Create("NotchFit", true);
  GameEntry::FixScreenMatching(lone);
  GameEntry::FixScreenMatching(nullptr);
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(lone->transform())->anchorMax().y, 1);
}

TEST_F(GameEntryTest, MatchFactorSwitchesAtRatio057) {
  struct Case {
    int w, h;
    float match;
  };
  // The ratio is width over height, and 0.57 itself already counts as wide: 570/1000 gives 1,
  // 569/1000 gives 0, and 1080/1920 = 0.5625 gives 0. The 570 case is sensitive to number types,
  // because 0.57 held in a float lies just below the double 0.57; mixing the two in the comparison
  // would flip it.
  const Case cases[] = {{1080, 1920, 0}, {1536, 2048, 1}, {570, 1000, 1}, {569, 1000, 0}, {1920, 1080, 1}};
  for (const Case& c : cases) {
    engine_->screen().SetSize(c.w, c.h);
    GameEntry::AdjustMatchWidthOrHeight(Game::GameDefine::UICanvas());
    EXPECT_EQ(Game::GameDefine::UICanvas()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), c.match)
        << c.w << "x" << c.h;
  }
}

TEST_F(GameEntryTest, StartUpFitsFirstThenSwitchesLogAndHandsOverNextFrame) {
  // The record and the screen must be set before the component is added, since the start-up runs
  // inside AddComponent and the checks up to the first Step already read its results.
  UseRecord("return { gateway = \"g\", gatelist = { g = { isDebug = \"true\", }, }, }");
  engine_->screen().SetSize(1080, 2340);
  engine_->screen().safeArea = {0, 0, 1080, 2240};
  engine_->application().deviceUniqueIdentifier = "udid-1";
  engine_->application().region = "NZ";
  engine::GameObject::Create("boot")->AddComponent<GameEntry>();
  EXPECT_TRUE(log_->Contains("ENGINE UDID->udid-1"));
  EXPECT_TRUE(log_->Contains("ENGINE Current Country->NZ"));
  EXPECT_FLOAT_EQ(Rect("NotchFit")->anchorMax().y, 2240.0f / 2340);  // step 1 ran inside the start
  EXPECT_EQ(engine_->screen().sleepTimeout, engine::Screen::kNeverSleep);
  EXPECT_FALSE(engine_->quitRequested());
  Step(1);
  EXPECT_TRUE(log_->Contains("Request CDN with args")) << "the launcher's flow began";
  EXPECT_TRUE(engine::Log::Enabled());
}

TEST_F(GameEntryTest, ReleaseRecordSwitchesTheLogOffBeforeTheLauncherWrites) {
  UseRecord("return { gateway = \"g\", gatelist = { g = { isDebug = \"false\", }, }, }");
  engine::GameObject::Create("boot")->AddComponent<GameEntry>();
  Step(1);
  EXPECT_FALSE(engine::Log::Enabled());
  // Switched back on so that later tests can log. Lines written while it was off are not
  // recovered, so the check below still shows that the switch came before the launcher's first
  // request line.
  engine::Log::SetEnabled(true);
  EXPECT_FALSE(log_->Contains("Request CDN with args"));
}

TEST_F(GameEntryTest, MissingNotchFitIsLoggedAndStartUpStillFinishes) {
  // Made before the component is added, so the start-up finds this bare canvas, which has no
  // NotchFit child.
  engine::GameObject* canvas = engine::GameObject::Create("UICanvas", true);
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject::Create("boot")->AddComponent<GameEntry>();
  EXPECT_TRUE(log_->Contains("has no NotchFit"));
  Step(2);
  EXPECT_TRUE(log_->Contains("Request CDN with args")) << "the hand-over still happened";
}

TEST_F(GameEntryTest, InitGameIsReachableByMessage) {
  engine::GameObject::Create("GameEntry")->AddComponent<GameEntry>();
  log_->Clear();
  // The message finds its target by object name and method name. No frame is stepped in this test,
  // so the slider's 0.1 comes from this call and not from the hand-over that waits for the next
  // frame.
  EXPECT_TRUE(engine::SendMessageTo("GameEntry", "InitGame", "ignored"));
  ASSERT_NE(Game::GameLauncher::Instance()->updater(), nullptr);
  EXPECT_FLOAT_EQ(Game::GameLauncher::Instance()->updater()->slider()->value(), 0.1f) << "EnterGame's first mark";
}
