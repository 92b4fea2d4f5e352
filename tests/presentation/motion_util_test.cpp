// MotionUtil's ready-made motions, driven from Lua and stepped at a fixed dt: where each ends, when,
// and the script event it sends at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/widgets.h"
#include "tests/presentation/motion_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using motiontest::MotionTest;

// Starts motions from Lua and checks them at counted frames: just before the end, where the event
// must not have come, and at the end, where position and event must both be right. The plain
// MotionTest cases mostly use frames of 0.125 s, so a motion of one second takes eight.
// FlyIconsTest adds an icon and a goal and uses shorter frames to follow the stages of one flight.
// The engine moves only when Frames is called, so whatever is checked before that happened inside
// the call itself.
TEST_F(MotionTest, MoveYRisesSixtyInOneSecondThenSendsItsEvent) {
  engine::Transform& parent = Object("Parent", {0, 50, 0});
  engine::Transform& mover = Object("Mover", {3, 250, 0});
  // The world position is kept, so 250 under a parent at 50 becomes a local 200; the log line
  // shows both as 250#200.
  mover.SetParent(&parent);
  Run("MotionUtil.MotionMoveY(engine.GameObject.Find('Mover'), 'MOVED_Y')");
  EXPECT_TRUE(Logged("go.transform.position.y = 250#200"));

  // Seven frames are 0.875 s; the eighth completes the second and the rise from 250 to 310.
  Frames(7);
  EXPECT_LT(mover.position().y, 310);
  EXPECT_EQ("", Events());
  Frames(1);
  EXPECT_EQ(mover.position().y, 310);
  EXPECT_EQ(mover.position().x, 3);
  EXPECT_EQ("MOVED_Y", Events());
}

TEST_F(MotionTest, LocalMoveXGoesByTheOffsetOverTheDuration) {
  engine::Transform& parent = Object("Parent", {100, 0, 0});
  engine::Transform& mover = Object("Mover", {105, 0, 0});
  // World x 105 under a parent at 100 is local 5, so an offset of -20 ends at local -15.
  mover.SetParent(&parent);
  Run("MotionUtil.MotionLocalMoveX(engine.GameObject.Find('Mover'), -20, 0.3, 'LEFT')");
  Frames(2, 0.1f);
  EXPECT_GT(mover.localPosition().x, -15);
  EXPECT_EQ("", Events());
  Frames(1, 0.1f);
  // Steps of 0.1 s do not add up exactly in binary, hence the comparison with a tolerance.
  EXPECT_FLOAT_EQ(mover.localPosition().x, -15);
  EXPECT_EQ("LEFT", Events());
}

TEST_F(MotionTest, MoveIsLinearAndTurnsTowardsTheEndFirstWhenAsked) {
  engine::Transform& walker = Object("Walker");
  engine::Transform& glider = Object("Glider");
  Run(R"(
    MotionUtil.MotionMove(engine.GameObject.Find('Walker'), engine.Vector3(8, 0, 0), 1, 'WALKED', true)
    MotionUtil.MotionMove(engine.GameObject.Find('Glider'), engine.Vector3(0, 0, 8), 1, 'GLIDED', false))");
  // No frame has run yet, so the turn is part of the call. The glider, asked not to turn, keeps
  // its forward.
  EXPECT_TRUE(engine::ApproxEqual(walker.forward(), Vector3{1, 0, 0}, 1e-5f));  // at once
  EXPECT_EQ(glider.forward(), Vector3::Forward());
  Frames(4);
  EXPECT_TRUE(engine::ApproxEqual(walker.position(), Vector3{4, 0, 0}, 1e-5f));  // half way at half time
  Frames(4);
  EXPECT_EQ(glider.position(), (Vector3{0, 0, 8}));
  EXPECT_EQ("WALKED|GLIDED", Events());
}

TEST_F(MotionTest, RotateTurnsToLookAlongTheDirection) {
  engine::Transform& turret = Object("Turret");
  // The direction is not of unit length; only where it points matters, so the forward ends as (-1,
  // 0, 0).
  Run("MotionUtil.MotionRotate(engine.GameObject.Find('Turret'), engine.Vector3(-3, 0, 0), 0.5, 'TURNED')");
  Frames(4);
  EXPECT_TRUE(engine::ApproxEqual(turret.forward(), Vector3{-1, 0, 0}, 1e-5f));
  EXPECT_TRUE(engine::ApproxEqual(turret.up(), Vector3::Up(), 1e-5f));
  EXPECT_EQ("TURNED", Events());
}

TEST_F(MotionTest, GuideChangeSetsTheDefaultSizeAtOnceThenGrowsInWholeUnits) {
  auto* rect = dynamic_cast<engine::RectTransform*>(GameObject::Create("Guide", /*rect=*/true)->transform());
  ASSERT_NE(rect, nullptr);
  Run("MotionUtil.MotionGuideChange(engine.GameObject.Find('Guide').transform, engine.Vector2(301, 97), 40, 20)");
  // Checked before any frame: the last two arguments are the size to begin with, and the vector is
  // the size to end at.
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{40, 20}));
  for (int frame = 1; frame < 4; ++frame) {
    Frames(1);
    // A size equal to its own rounding is whole. Growing by 261 and 77 over four frames would
    // hardly give whole numbers without rounding.
    EXPECT_EQ(rect->sizeDelta().x, std::round(rect->sizeDelta().x)) << "frame " << frame;
    EXPECT_EQ(rect->sizeDelta().y, std::round(rect->sizeDelta().y)) << "frame " << frame;
  }
  Frames(1);
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{301, 97}));
  EXPECT_EQ("", Events());
}

TEST_F(MotionTest, TipsNoteRisesToLocalHundredFadesAndSendsOneSecondAfterBoth) {
  // Starts below, at and above the target, since the note must end at local y 100 from either side
  // and also when it is already there.
  for (float start_y : {-40.0f, 100.0f, 350.0f}) {
    SCOPED_TRACE(start_y);
    Run("events = {}");
    engine::Transform& tip = Object("Tip", {7, start_y, 0});
    auto* label = tip.gameObject()->AddComponent<engine::Text>();
    Run("local tip = engine.GameObject.Find('Tip') MotionUtil.DoTipsNote(tip, tip:GetComponent('Text'), 'TIP_DONE')");
    // At 0.5 s the rise is done while the label is still partly visible; the fade ends at 1 s.
    Frames(4);
    EXPECT_EQ(tip.localPosition().y, 100);
    EXPECT_EQ(tip.localPosition().x, 7);
    EXPECT_GT(label->color().a, 0);
    Frames(4);
    EXPECT_EQ(label->color().a, 0);
    // Now at 1.875 s, still silent; the next frame makes 2 s, one second after the fade ended.
    Frames(7);
    EXPECT_EQ("", Events());
    Frames(1);
    EXPECT_EQ("TIP_DONE", Events());
    // The next round creates another Tip and finds it by name, so this one must go first.
    engine::Destroy(tip.gameObject());
    Frames(1);
  }
}

TEST_F(MotionTest, PathStopsTheOldPathWithoutItsEventAndFacesAlongTheWay) {
  engine::Transform& runner = Object("Runner");
  Run("MotionUtil.MotionPath(engine.GameObject.Find('Runner'), {engine.Vector3(0, 0, 10)}, 1, 'FIRST_PATH')");
  // Three of the first path's eight frames, so it is replaced while still under way.
  Frames(3);
  Run(R"(MotionUtil.MotionPath(engine.GameObject.Find('Runner'),
           {engine.Vector3(5, 0, 0), engine.Vector3(10, 0, 0)}, 1, 'SECOND_PATH'))");
  const Vector3 stopped_at = runner.position();
  Frames(1);
  // The second path starts where the first was stopped.
  EXPECT_GT(runner.position().x, stopped_at.x);
  Frames(7);
  EXPECT_TRUE(engine::ApproxEqual(runner.position(), Vector3{10, 0, 0}, 1e-4f));
  EXPECT_GT(runner.forward().x, 0.9f);
  // The first path would have ended within the frames run by now, so its missing event shows that
  // it was stopped and not just overtaken.
  Frames(8);
  EXPECT_EQ("SECOND_PATH", Events());
}

// The icon's flight: 0.1 s burst, 0.05 s pause, 0.4 s to the goal; frames of 0.05 s.
class FlyIconsTest : public MotionTest {
 protected:
  static constexpr float kFrame = 0.05f;
  // The icon waits far from the start passed to Fly, so being at (1, 2, 3) after the call shows
  // that the call put it there.
  FlyIconsTest() : icon_(Object("Icon", {50, 50, 50})), goal_(Object("Goal", {-4, 6, 0})) {}
  // cmd is pasted in as Lua source, so a string brings its own quotes, and nil can be passed as
  // well.
  void Fly(const std::string& cmd) {
    Run("MotionUtil.DoFlyIconsMove(engine.GameObject.Find('Icon'), engine.Vector3(1, 2, 3), "
        "engine.GameObject.Find('Goal'), " + cmd + ")");
  }
  engine::Transform& icon_;
  engine::Transform& goal_;
};

TEST_F(FlyIconsTest, BurstsNearTheStartThenReachesTheGoalAfterFiftyFiveHundredths) {
  Fly("'ICON_IN'");
  EXPECT_EQ(icon_.position(), (Vector3{1, 2, 3}));
  Frames(2, kFrame);
  const Vector3 burst = icon_.position() - Vector3{1, 2, 3};
  // The burst stays in the plane of x and y, at a distance between 0.2 and 1 from the start; the
  // 1e-5 allows for rounding.
  EXPECT_EQ(burst.z, 0);
  EXPECT_GE(burst.Magnitude(), 0.2f - 1e-5f);
  EXPECT_LE(burst.Magnitude(), 1.0f + 1e-5f);
  goal_.SetPosition({30, 30, 30});  // the goal is taken when the flight is laid out
  // Ten frames so far, 0.5 s: the icon is still on its way and active. The eleventh brings it to
  // the goal's old place, switches it off and sends the event.
  Frames(8, kFrame);
  EXPECT_FALSE(engine::ApproxEqual(icon_.position(), Vector3{-4, 6, 0}, 1e-3f));
  EXPECT_TRUE(icon_.gameObject()->activeSelf());
  Frames(1, kFrame);
  EXPECT_TRUE(engine::ApproxEqual(icon_.position(), Vector3{-4, 6, 0}, 1e-4f));
  EXPECT_FALSE(icon_.gameObject()->activeSelf());
  EXPECT_EQ("ICON_IN", Events());
}

TEST_F(FlyIconsTest, TheBurstRepeatsUnderTheSameSeed) {
  engine_->random().InitState(42);
  Fly("'A'");
  Frames(2, kFrame);
  const Vector3 first = icon_.position();
  // With the seed set again and the start given by the call, the second burst draws the same
  // numbers and lands on exactly the same point.
  engine_->random().InitState(42);
  Fly("'B'");
  Frames(2, kFrame);
  EXPECT_EQ(icon_.position(), first);
}

TEST_F(FlyIconsTest, TheGoalPulsesAndNoEventGoesWithoutACommand) {
  for (const char* cmd : {"nil", "''"}) {
    SCOPED_TRACE(cmd);
    // The flight of the previous round switched the icon off when it arrived.
    icon_.gameObject()->SetActive(true);
    Fly(cmd);
    Frames(11, kFrame);
    EXPECT_FALSE(icon_.gameObject()->activeSelf());
    // At 0.55 s the icon has landed and the goal is still at its normal size. The pulse follows:
    // up to 1.1 in 0.1 s and back to 1 in another 0.1 s.
    EXPECT_EQ(goal_.localScale(), Vector3::One());
    Frames(2, kFrame);
    EXPECT_TRUE(engine::ApproxEqual(goal_.localScale(), Vector3{1.1f, 1.1f, 1.1f}, 1e-5f));
    Frames(2, kFrame);
    EXPECT_EQ(goal_.localScale(), Vector3::One());
  }
  EXPECT_EQ("", Events());
}

}  // namespace
