// Vector helpers with known values: moving, clamping, projecting, slerping and damping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/math/vector4.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(VectorMoveTowards, StepsByTheDeltaAndStopsOnTheTarget) {
  struct Case {
    Vector3 current, target;
    float delta;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, 20, {10, 0, 0}},  // would overshoot: lands on the target
      {{1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},
      {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
      {{5, 0, 0}, {5, 0, 0}, 0, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta);
    EXPECT_TRUE(engine::ApproxEqual(Vector3::MoveTowards(c.current, c.target, c.delta), c.expected));
  }
  EXPECT_TRUE(engine::ApproxEqual(Vector2::MoveTowards({0, 0}, {0, 2}, 5), Vector2{0, 2}));
  EXPECT_EQ(engine::Vector4::MoveTowards({0, 0, 0, 0}, {0, 0, 0, 8}, 2), (engine::Vector4{0, 0, 0, 2}));
}

TEST(VectorNormalize, VectorsShorterThanTheThresholdBecomeZero) {
  EXPECT_EQ((Vector3{9e-6f, 0, 0}).Normalized(), Vector3::Zero());
  EXPECT_EQ((Vector3{2e-5f, 0, 0}).Normalized(), (Vector3{1, 0, 0}));
  EXPECT_EQ((Vector2{0, -9e-6f}).Normalized(), Vector2::Zero());
  EXPECT_EQ((engine::Vector4{0, 0, 0, 9e-6f}).Normalized(), engine::Vector4::Zero());
  Vector3 v{0, 3, 4};
  v.Normalize();
  EXPECT_TRUE(engine::ApproxEqual(v, {0, 0.6f, 0.8f}));
}

TEST(VectorAngles, UnsignedAndSignedAngles) {
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180, 1e-4);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45, 1e-4);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), {1, 0, 0}), 0);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90, 1e-4);
  // Turning +x to +z about +y is a negative turn (a positive one turns +z to +x).
  EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::Up()), -90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::Up()), 90, 1e-4);
}

TEST(VectorClampAndProject, KnownValues) {
  EXPECT_TRUE(engine::ApproxEqual(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), (Vector3{3, 4, 0}));
  EXPECT_TRUE(engine::ApproxEqual(Vector2::ClampMagnitude({0, -10}, 1), Vector2{0, -1}));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 2, 0}), (Vector3{0, 3, 0}));
  EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, {0, 2, 0}), (Vector3{2, 0, 4}));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), (Vector3{1, 1, 0}));
}

TEST(VectorSlerp, DirectionAlongTheArcLengthLinearly) {
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), {3 * h, 0, 3 * h}));
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0), {2, 0, 0}));
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 7), {0, 0, 4}));
  // Opposite directions: halfway is square to both, at the mean length.
  Vector3 half = Vector3::Slerp({1, 0, 0}, {-3, 0, 0}, 0.5f);
  EXPECT_NEAR(half.Magnitude(), 2, 1e-4);
  EXPECT_NEAR(half.x, 0, 1e-4);
  // A zero end has no direction: plain lerp.
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Slerp(Vector3::Zero(), {0, 4, 0}, 0.25f), {0, 1, 0}));
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}));
  EXPECT_TRUE(engine::ApproxEqual(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}));
}

TEST(VectorSmoothDamp, MovesAsOneSpringLimitedInLength) {
  // The scalar spring along the target's direction (values in mathf_test.cpp).
  Vector3 velocity;
  Vector3 out = Vector3::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 1, engine::Mathf::Infinity, 0.1f);
  EXPECT_TRUE(engine::ApproxEqual(out, {0.1726341f, 0, 0}));
  EXPECT_TRUE(engine::ApproxEqual(velocity, {3.2757886f, 0, 0}));
  // maxSpeed 5 limits the whole change to length 5, not each axis to 5.
  velocity = {};
  out = Vector3::SmoothDamp({0, 0, 0}, {6, 8, 0}, velocity, 1, 5, 0.1f);
  EXPECT_TRUE(engine::ApproxEqual(out, Vector3{0.6f, 0.8f, 0} * 0.0863170f));
  // Next to the target with speed to spare: lands on it and stops.
  velocity = {50, 0, 0};
  EXPECT_EQ(Vector3::SmoothDamp({9.99f, 0, 0}, {10, 0, 0}, velocity, 1, engine::Mathf::Infinity, 0.1f),
            (Vector3{10, 0, 0}));
  EXPECT_EQ(velocity, Vector3::Zero());
  Vector2 velocity2{1, 1};
  EXPECT_EQ(Vector2::SmoothDamp({1, 2}, {5, 5}, velocity2, 1, engine::Mathf::Infinity, 0), (Vector2{1, 2}));
  EXPECT_EQ(velocity2, Vector2::Zero());
}

}  // namespace
