// Paths: the spline passes through its waypoints, walks at even speed, closes, and turns the
// target along its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/tween/path_tweener.h"
#include "engine/tween/tween_path.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::PathType;
using engine::TweenPath;
using engine::Vector3;
using tweentest::TweenTest;

// The nearest any point of the walk comes to `point`, sampled finely.
float NearestApproach(const TweenPath& path, Vector3 point) {
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i <= 4000; ++i) nearest = std::min(nearest, Vector3::Distance(path.PointAt(i / 4000.0f), point));
  return nearest;
}

TEST(TweenPathTest, ACatmullRomPathPassesThroughEveryPointOpenOrClosed) {
  const std::vector<Vector3> points{{0, 0, 0}, {5, 0, 0}, {5, 3, 5}, {0, 0, 5}};
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    const TweenPath path(points, PathType::CatmullRom, closed, 20);
    for (Vector3 p : points) EXPECT_LT(NearestApproach(path, p), 0.01f);
    EXPECT_EQ(path.PointAt(0), points.front());
    EXPECT_EQ(path.PointAt(1), closed ? points.front() : points.back());
    // Closing adds the way back, and the spline bends outside the straight segments.
    EXPECT_GT(path.Length(), closed ? 5 + 5.83f + 5.83f + 5 : 5 + 5.83f + 5.83f);
  }
}

TEST(TweenPathTest, AWalkAlongThePathKeepsAnEvenSpeed) {
  const TweenPath linear({{0, 0, 0}, {10, 0, 0}, {10, 0, 30}}, PathType::Linear, false, 10);
  EXPECT_TRUE(engine::ApproxEqual(linear.PointAt(0.125f), {5, 0, 0}));   // 5 of 40 units
  EXPECT_TRUE(engine::ApproxEqual(linear.PointAt(0.5f), {10, 0, 10}));   // 20 of 40
  const TweenPath curve({{0, 0, 0}, {2, 0, 0}, {2, 0, 8}, {-6, 0, 8}}, PathType::CatmullRom, false, 20);
  // Equal shares of the walk cover equal lengths (each measured along the curve in small chords),
  // however long the segment they fall in.
  auto length_between = [&curve](float from, float to) {
    float length = 0;
    for (int k = 0; k < 50; ++k) {
      length += Vector3::Distance(curve.PointAt(from + (to - from) * k / 50), curve.PointAt(from + (to - from) * (k + 1) / 50));
    }
    return length;
  };
  float previous_step = -1;
  for (int i = 1; i <= 10; ++i) {
    const float step = length_between((i - 1) / 10.0f, i / 10.0f);
    if (previous_step > 0) {
      EXPECT_NEAR(step, previous_step, previous_step * 0.03f);
    }
    previous_step = step;
  }
}

TEST(TweenPathTest, ASinglePointIsAPathThatStaysThere) {
  const TweenPath still({{1, 2, 3}}, PathType::CatmullRom, true, 10);
  EXPECT_EQ(still.PointAt(0.5f), (Vector3{1, 2, 3}));
  EXPECT_EQ(still.Length(), 0);
}

TEST_F(TweenTest, APathTweenStartsWhereTheTargetIsAndFacesAlongItsWay) {
  engine::Transform& body = Object("Body", {0, 0, -5});
  engine::tween::PathOptions options;
  options.orient = true;
  options.resolution = 20;
  auto tween = engine::tween::Path(body, {{0, 0, 0}, {5, 0, 5}}, 1, options);
  tween->SetEase(engine::Ease::Linear);
  bool completed = false;
  tween->OnComplete([&] { completed = true; });
  Vector3 previous = body.position();
  float nearest_to_middle = std::numeric_limits<float>::infinity();
  for (int frame = 1; frame <= 50; ++frame) {
    Step(1, 0.02f);
    const Vector3 now = body.position();
    nearest_to_middle = std::min(nearest_to_middle, Vector3::Distance(now, {0, 0, 0}));
    // It looks the way it moves.
    EXPECT_GT(Vector3::Dot(body.forward(), (now - previous).Normalized()), 0.98f) << frame;
    previous = now;
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(body.position(), (Vector3{5, 0, 5}));
  EXPECT_LT(nearest_to_middle, 0.2f);  // through the waypoint, within a frame's travel
}

}  // namespace
