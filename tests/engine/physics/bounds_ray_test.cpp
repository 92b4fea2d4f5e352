// Bounds and Ray: the slab test, growing and containing.
#include <gtest/gtest.h>

#include "engine/math/bounds.h"

namespace {

using engine::Bounds;
using engine::Ray;
using engine::Vector3;

// Boxes are built from a centre and a full size, so this one has its faces at -1 and 1. Rays
// normalize their direction, which makes reported distances real lengths whatever the direction's
// scale. The tests check ray entry, then growth and containment, then the rays themselves.
TEST(BoundsTest, IntersectRayReportsTheEntryDistance) {
  const Bounds box({0, 0, 0}, {2, 2, 2});
  // The edge case runs from (-5, 0, -5) to (-1, 0, -1), a length of 4√2. The corner case misses
  // because, in steps of (1, 0, 1), it is within the box's x range from 4 to 6 but its z range
  // from 1 to 3, and these never overlap.
  struct Case {
    const char* label;
    Ray ray;
    bool hits;
    float distance;
  } cases[] = {
      {"straight on", Ray({0, 0, -5}, {0, 0, 1}), true, 4},
      {"unnormalized direction", Ray({0, 0, -5}, {0, 0, 7}), true, 4},
      {"through an edge", Ray({-5, 0, -5}, {1, 0, 1}), true, 4 * std::sqrt(2.0f)},
      {"pointing away", Ray({0, 0, -5}, {0, 0, -1}), false, 0},
      {"parallel beside it", Ray({0, 2, -5}, {0, 0, 1}), false, 0},
      {"parallel along a face", Ray({0, 1, -5}, {0, 0, 1}), true, 4},
      {"from inside", Ray({0.5f, 0, 0}, {1, 0, 0}), true, 0},
      {"passing by a corner", Ray({-5, 0, -2}, {1, 0, 1}), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    float distance = -1;
    EXPECT_EQ(box.IntersectRay(c.ray, &distance), c.hits);
    if (c.hits) {
      EXPECT_NEAR(distance, c.distance, 1e-5f);
    }
  }
}

TEST(BoundsTest, EncapsulateGrowsJustEnoughAndContainsCountsTheFaces) {
  // Size zero makes the box a single point, which stays inside as one corner after growing.
  Bounds b({1, 1, 1}, {0, 0, 0});
  b.Encapsulate({3, -1, 1});
  EXPECT_EQ(b.min(), (Vector3{1, -1, 1}));
  EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
  EXPECT_EQ(b.size(), (Vector3{2, 2, 0}));
  EXPECT_TRUE(b.Contains({3, 0, 1}));
  EXPECT_FALSE(b.Contains({3, 0, 1.01f}));
  b.SetMinMax({-1, -2, -3}, {1, 2, 3});
  EXPECT_EQ(b.center, Vector3::Zero());
  // Extents are half the size: (3 - -3) / 2 = 3 along z.
  EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
}

TEST(RayTest, DirectionIsNormalizedAndZeroStaysZero) {
  Ray ray({1, 0, 0}, {0, 3, 4});
  EXPECT_TRUE(engine::ApproxEqual(ray.direction, {0, 0.6f, 0.8f}));
  // The direction (0, 3, 4) has length 5, so going 5 along it adds exactly (0, 3, 4) to the
  // origin.
  EXPECT_TRUE(engine::ApproxEqual(ray.GetPoint(5), {1, 3, 4}));
  EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vector3::Zero());
  engine::Ray2D flat({0, 0}, {3, 4});
  EXPECT_NEAR(flat.GetPoint(10).x, 6, 1e-5f);
  EXPECT_NEAR(flat.GetPoint(10).y, 8, 1e-5f);
}

}  // namespace
