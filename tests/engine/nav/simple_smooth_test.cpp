// SimpleSmoothModifier: subdivision (uniform pieces carried round corners, or halvings), smoothing
// passes that pull each point towards its neighbours as they were before the pass, and the ends kept;
// a seeker's paths come out smoothed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/simple_smooth_modifier.h"
#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::Vector3;

// The modifier is tested in two ways on the fixture's walker. One test calls Apply directly with
// lists of points, setting all five options for each case because the cases share one component.
// The other runs real searches, where the seeker passes its path through the modifier while that
// is enabled.
class SimpleSmoothTest : public navtest::NavTest {};

TEST_F(SimpleSmoothTest, SubdividesThenSmoothsKeepingTheEnds) {
  const std::vector<Vector3> corner = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
  struct Case {
    const char* label;
    bool uniform;
    float maxSegment;
    int subdivisions, iterations;
    float strength;
    // With unit pieces, the corner (2, 0, 0) has neighbours averaging (1.5, 0, 0.5), and strength
    // 0.5 moves it halfway there, to (1.75, 0, 0.25). The next point stays at (2, 0, 1) only
    // because the pass reads the old corner. With pieces of 0.75, points fall at 0, 0.75, 1.5,
    // 2.25, 3 and 3.75 along the length of 4, so the corner itself is dropped and the end is
    // added.
    std::vector<Vector3> input, expected;
  } cases[] = {
      {"unit pieces, one pass: the corner is pulled in, its neighbours by their old neighbours", true, 1, 0, 1, 0.5f,
       corner, {{0, 0, 0}, {1, 0, 0}, {1.75f, 0, 0.25f}, {2, 0, 1}, {2, 0, 2}}},
      {"uneven pieces carry the rest round the corner", true, 0.75f, 0, 0, 0.5f, corner,
       {{0, 0, 0}, {0.75f, 0, 0}, {1.5f, 0, 0}, {2, 0, 0.25f}, {2, 0, 1}, {2, 0, 1.75f}, {2, 0, 2}}},
      {"halvings without uniform length, strength 0", false, 2, 1, 3, 0, corner,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}}},
      {"a piece longer than the path: only the ends", true, 5, 0, 2, 0.5f, corner, {{0, 0, 0}, {2, 0, 2}}},
      {"two points stay as they are", true, 0.1f, 0, 4, 1, {{0, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {3, 0, 0}}},
  };
  auto* modifier = seeker_->gameObject()->AddComponent<engine::SimpleSmoothModifier>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    modifier->uniformLength = c.uniform;
    modifier->maxSegmentLength = c.maxSegment;
    modifier->subdivisions = c.subdivisions;
    modifier->iterations = c.iterations;
    modifier->strength = c.strength;
    const std::vector<Vector3> out = modifier->Apply(c.input);
    // Stops the test on a wrong count, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(engine::ApproxEqual(out[i], c.expected[i])) << "point " << i;
  }
}

TEST_F(SimpleSmoothTest, ASeekersPathsGoThroughItsEnabledModifiers) {
  auto* modifier = seeker_->gameObject()->AddComponent<engine::SimpleSmoothModifier>();
  modifier->maxSegmentLength = 0.5f;
  const engine::Path smoothed = Search(Centre(0, 0), Centre(4, 4));  // a diagonal of 4 cells
  ASSERT_FALSE(smoothed.error);
  // The length is about 5.66, so pieces start at 0, 0.5 and so on up to 5.5: 12 points, and the
  // end makes 13.
  EXPECT_EQ(smoothed.vectorPath.size(), 13u);  // 4√2 in pieces of 0.5, and the end
  EXPECT_EQ(smoothed.vectorPath.front(), Centre(0, 0));
  EXPECT_EQ(smoothed.vectorPath.back(), Centre(4, 4));

  modifier->SetEnabled(false);
  // Without smoothing the path is just the centres of the five cells on the diagonal.
  EXPECT_EQ(Search(Centre(0, 0), Centre(4, 4)).vectorPath.size(), 5u);
}

}  // namespace
