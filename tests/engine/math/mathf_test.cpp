// Scalar helpers: the smooth-damp spring step by step, and the angle and wrapping arithmetic.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace Mathf = engine::Mathf;

// Checks the scalar helpers in engine::Mathf against hand-worked numbers. The SmoothDamp tests
// pass velocity by reference and reuse it, so the order of calls within a test matters wherever it
// is not reset. The remaining tests cover the default frame delta, angles in degrees, and
// wrapping, interpolation and comparison.
TEST(SmoothDamp, FollowsTheSpringStepByStep) {
  // Worked by hand from the spring formula, 0 towards 10 with smoothTime 1 at dt 0.1.
  const float expected[][2] = {{0.1726341f, 3.2757886f}, {0.6105577f, 5.3653956f}, {1.2120490f, 6.5909633f}};
  float current = 0, velocity = 0;
  for (const auto& [value, speed] : expected) {
    current = Mathf::SmoothDamp(current, 10, velocity, 1, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(current, value, 1e-5);
    EXPECT_NEAR(velocity, speed, 1e-4);
  }
  velocity = 0;
  // Smooth time and dt are both half as long or in the same ratio as the first step above, 0.05 /
  // 0.5 = 0.1, so the move is again 0.1726341, now downwards: 5 - 0.1726341. The velocity doubles
  // because the same move takes half the time.
  EXPECT_NEAR(Mathf::SmoothDamp(5, -5, velocity, 0.5f, Mathf::Infinity, 0.05f), 4.8273659f, 1e-5);
  EXPECT_NEAR(velocity, -6.5515773f, 1e-4);
}

TEST(SmoothDamp, MaxSpeedOvershootAndPausedFrames) {
  float velocity = 0;
  EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 1, 5, 0.1f), 0.0863170f, 1e-5);
  EXPECT_NEAR(velocity, 1.6378943f, 1e-4);
  velocity = 50;  // would pass the target this step: lands on it and stops
  EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10, velocity, 1, Mathf::Infinity, 0.1f), 10);
  EXPECT_EQ(velocity, 0);
  velocity = 3;
  // With dt 0 the value stays put and the old velocity of 3 is dropped, so no division by dt may
  // reach the result.
  EXPECT_EQ(Mathf::SmoothDamp(2, 10, velocity, 1, Mathf::Infinity, 0), 2);
  EXPECT_EQ(velocity, 0);
  velocity = 0;  // a zero smoothTime is taken as a tiny one, not a division by zero
  EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 0, Mathf::Infinity, 0.1f), 10, 1e-3);
}

class SmoothDampWithEngineTime : public testsupport::EngineTest {};

TEST_F(SmoothDampWithEngineTime, UsesTheScaledFrameDelta) {
  engine_->time().timeScale = 0.5f;
  Step(1, 0.2f);
  float a = 0, b = 0;
  // Without the last two arguments there is no speed limit and the step is the scaled delta: 0.2 *
  // 0.5 = 0.1.
  EXPECT_EQ(Mathf::SmoothDamp(0, 10, a, 1), Mathf::SmoothDamp(0, 10, b, 1, Mathf::Infinity, 0.1f));
}

TEST(MathfAngles, DeltaLerpAndMoveTowardsGoTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  // Differences lie above -180 and up to 180 inclusive, so a half turn is +180 from either side.
  // 720 to 30 is -690, and two full turns bring it to 30.
  const Case deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 30, 30}, {-90, 90, 180}};
  for (const Case& c : deltas) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4) << c.current;
  // The result is not wrapped back below 360: 350 + 20 * 0.5 = 360, and t = 2 is clamped to 1,
  // giving 370.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2), 370, 1e-4);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4);
  // A step that covers the remaining 20 degrees returns the target as given, 10 and not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4);
}

TEST(MathfScalars, WrappingInterpolationAndSteps) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
  // The wave has period 6, so 7 is one step into the next rise.
  EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // An empty range gives 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 3), 1);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0, 0));
  EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
  // Near zero the tolerance is tiny, so even 1e-30 counts as different from 0.
  EXPECT_FALSE(Mathf::Approximately(0, 1e-30f));
}

}  // namespace
