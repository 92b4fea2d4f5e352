// FpsUI: the rate over about a second of unscaled time, and its label.
#include <gtest/gtest.h>

#include "boot/fps_ui.h"
#include "tests/boot/diagnostics/diagnostics_fixture.h"

namespace diagtest {
namespace {

class FpsUITest : public DiagnosticsTest {};

TEST_F(FpsUITest, TheRateIsFramesOverSecondsWithTwoDecimalsShownInAGreenLabel) {
  const struct {
    float dt;
    int frames;
    const char* text;
  } cases[] = {{1.0f / 64, 64, "64.00"}, {0.25f, 4, "4.00"}, {0.3f, 4, "3.33"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto* fps = engine::GameObject::Create("fps")->AddComponent<FpsUI>();
    engine_->time().timeScale = 0.5f;  // the count runs on unscaled time
    Step(1, 0.01f);                    // Start runs; its first Update counts this frame
    fps->time = 0;
    fps->frameCount = 0;
    Step(c.frames - 1, c.dt);
    EXPECT_EQ(fps->FpsText, "");
    Step(1, c.dt);
    EXPECT_EQ(fps->FpsText, c.text);
    EXPECT_EQ(fps->frameCount, 0);
    EXPECT_EQ(fps->time, 0);
    EXPECT_EQ(fps->drawnLabel(), std::string("<color=#00ff00><size=25>FPS:") + c.text + "</size></color>");
    engine::Destroy(fps->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace diagtest
