// Planes: construction, distances and ray tests.
#include <gtest/gtest.h>

#include "engine/math/plane.h"
#include "engine/math/ray.h"

namespace {

using engine::Plane;
using engine::Ray;
using engine::Vector3;

// Checks that a plane normalizes its normal, that ray distances are signed, and that points are
// sorted by side. A plane is the set of points where dot(normal, point) + distance is 0.
TEST(Plane, RaycastFindsTheDistanceAheadOnly) {
  const Plane ground(Vector3{0, 2, 0}, Vector3{0, 1, 0});  // y = 1, normal scaled on purpose
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  };
  const Case cases[] = {
      {Ray({0, 5, 0}, {0, -3, 0}), true, 4},
      {Ray({0, -1, 0}, {0, 1, 0}), true, 2},                // from the back side
      {Ray({0, 5, 0}, {0, 1, 0}), false, -4},               // plane behind the ray
      {Ray({0, 5, 0}, {1, 0, 0}), false, 0},                // parallel
      {Ray({0, 3, 0}, {0, -1, 1}), true, 2.8284271f},       // slanted
  };
  for (const Case& c : cases) {
    // Starting from -100 shows that Raycast writes enter on a miss too: -4 for a plane behind, 0
    // for a parallel ray. The slanted ray drops 2 units at 45 degrees, so it travels 2 * sqrt(2).
    float enter = -100;
    EXPECT_EQ(ground.Raycast(c.ray, &enter), c.hit) << c.enter;
    EXPECT_NEAR(enter, c.enter, 1e-4);
  }
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), nullptr));
}

TEST(Plane, ThreePointsDistancesAndClosestPoint) {
  // The order of the points sets the facing: (0, 0, 1) cross (1, 0, 0) is +y, and swapping two
  // points would turn it over.
  const Plane p(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 0});
  EXPECT_TRUE(engine::ApproxEqual(p.normal, {0, 1, 0}));
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3, 2, 1}), 2);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3, -2, 1}), -2);
  EXPECT_TRUE(engine::ApproxEqual(p.ClosestPointOnPlane({3, 2, 1}), {3, 0, 1}));
  EXPECT_TRUE(p.SameSide({0, 1, 0}, {5, 3, -2}));
  EXPECT_FALSE(p.flipped().GetSide({0, 1, 0}));
  const Plane shifted(Vector3{0, 0, 1}, 5);  // z = -5
  EXPECT_FLOAT_EQ(shifted.GetDistanceToPoint({0, 0, -5}), 0);
}

}  // namespace
