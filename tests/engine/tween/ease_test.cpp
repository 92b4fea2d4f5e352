// Easing curves: values at known points, the end points of every curve, and names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

// Pins down EaseValue, which turns progress into an eased share, and the lookup between curves and
// names. A table fixes the shape of single curves at chosen points, and a loop over the enum
// checks the rules the curves share. The last test covers letter case and refused names.
TEST(EaseTest, CurvesGiveTheirKnownValues) {
  // An Out curve is its In curve turned round, 1 - in(1 - t), so at half time the Bounce pair adds
  // up to 1: 0.234375 + 0.765625.
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},    // dips below the start
      {Ease::OutBack, 0.5f, 1.0876975f},    // overshoots the end
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndInOutCurvesPassTheMiddleAtHalfTime) {
  // Relies on the curves being numbered without gaps up to InOutBounce; one added after it would
  // go unchecked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    const std::string name = engine::EaseName(ease);
    SCOPED_TRACE(name);
    // The ends are compared exactly, with no tolerance for rounding.
    EXPECT_EQ(engine::EaseValue(ease, 0), 0);
    EXPECT_EQ(engine::EaseValue(ease, 1), 1);
    EXPECT_EQ(engine::EaseValue(ease, -1), 0);  // progress outside 0..1 is held at the ends
    EXPECT_EQ(engine::EaseValue(ease, 2), 1);
    if (name.rfind("InOut", 0) == 0) {
      EXPECT_NEAR(engine::EaseValue(ease, 0.5f), 0.5f, 1e-5f);
    }
    EXPECT_EQ(engine::EaseFromName(name), ease);  // every name reads back as its curve
  }
}

TEST(EaseTest, NamesMatchIgnoringCaseAndUnknownNamesAreRefused) {
  EXPECT_EQ(engine::EaseFromName("outquad"), Ease::OutQuad);
  EXPECT_EQ(engine::EaseFromName("INOUTELASTIC"), Ease::InOutElastic);
  // The whole name must match, not just its beginning.
  EXPECT_EQ(engine::EaseFromName("OutQuadratic"), std::nullopt);
  EXPECT_EQ(engine::EaseFromName(""), std::nullopt);
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
