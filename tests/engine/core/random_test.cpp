// The engine's random source: a seed repeats its numbers, and ranges keep to their bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

// Draws numbers from engine::Random and holds them to pinned values and to the bounds of their
// range. Values collects a run of floats so that whole sequences can be compared. The generator
// moves on with each draw, so a pinned sequence holds only from a fresh generator or right after
// InitState.
std::vector<float> Values(engine::Random& random, int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(random.value());
  return out;
}

TEST(Random, TheSameSeedGivesTheSameNumbersOnEveryMachine) {
  // Pinned: a change of generator or seeding would change every seeded run.
  engine::Random fresh;
  // Compared exactly, not within a tolerance. A generator without an InitState call has a fixed
  // start too.
  EXPECT_EQ(Values(fresh, 4), (std::vector<float>{0.3946724534034729f, 0.3313447833061218f, 0.14775007963180542f,
                                                  0.24871611595153809f}));
  engine::Random seeded;
  seeded.InitState(42);
  EXPECT_EQ(Values(seeded, 4), (std::vector<float>{0.4137016534805298f, 0.9697872400283813f, 0.003983974456787109f,
                                                   0.5395373106002808f}));
  // Re-seeding starts the sequence over, whatever was drawn before.
  seeded.Range(0, 10);
  seeded.InitState(42);
  EXPECT_FLOAT_EQ(seeded.value(), 0.4137016534805298f);
  engine::Random other;
  other.InitState(43);
  EXPECT_NE(Values(other, 4), (std::vector<float>{0.4137016534805298f, 0.9697872400283813f, 0.003983974456787109f,
                                                  0.5395373106002808f}));
}

TEST(Random, IntegerRangesReachEveryValueAndNeverTheTop) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{0, 3}, {-5, -2}, {7, 8}};
  engine::Random random;
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // The top is excluded, so 0..3 must give the three values 0, 1 and 2, and 7..8 only 7.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed integer range gives back its first bound, while the float overload below draws
  // between the two.
  EXPECT_EQ(random.Range(5, -1), 5);
  // INT_MAX - INT_MIN is 4294967295, so a span computed in int would overflow.
  for (int i = 0; i < 100; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);  // a span wider than int
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatsStayWithinTheirBounds) {
  engine::Random random;
  for (int i = 0; i < 1000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const float r = random.Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    // The upper bound itself is allowed here, unlike in value() and the integer Range.
    ASSERT_LE(r, 3.0f);
    const float swapped = random.Range(3.0f, -2.0f);
    ASSERT_GE(swapped, -2.0f);
    ASSERT_LE(swapped, 3.0f);
  }
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
