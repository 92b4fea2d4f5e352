// Look, from-to and interpolated rotations, and Euler angles both ways.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/engine/math/rotation_matchers.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using mathtest::SameRotation;

// Checks quaternion construction, Euler conversion and interpolation, mostly by comparing the
// resulting rotation with one built from Euler angles in degrees. Each test walks a table of cases
// or a few direct calls and keeps no state. The special inputs get most of the attention: zero and
// opposite directions, pitch at or near 90 degrees, and turns that cross 0.
struct LookCase {
  Vector3 forward, up, euler;
};

TEST(LookRotation, TurnsForwardOntoTheDirectionWithUpLeaningTowardsUp) {
  const LookCase cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
      {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
      {{-3, 0, 0}, {0, 1, 0}, {0, 270, 0}},
      {{1, 1, 0}, {0, 1, 0}, {-45, 90, 0}},         // pitched up: negative x
      {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},          // pitched down
      {{0, 0, 1}, {1, 0, 0}, {0, 0, -90}},          // rolled so +y points along +x
      {{0, 0, 1}, {0, 1, 0.5f}, {0, 0, 0}},         // up need not be square to forward
      {{0, 1, 0}, {0, 1, 0}, {-90, 0, 0}},          // parallel to up: still onto forward
      {{0, -1, 0}, {0, 1, 0}, {90, 0, 0}},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z
                                    << ") up (" << c.up.x << ", " << c.up.y << ", " << c.up.z << ")");
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // This alone would accept any roll about the forward axis; the Euler comparison after it fixes
    // the roll as well.
    EXPECT_TRUE(engine::ApproxEqual(q * Vector3::Forward(), c.forward.Normalized()));
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler)));
  }
}

TEST(LookRotation, ZeroForwardGivesTheIdentity) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // A forward this short counts as zero, because its direction would be mostly rounding noise.
  EXPECT_EQ(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::Identity());
}

TEST(FromToRotation, TurnsOneDirectionOntoAnotherIncludingTheOpposite) {
  // For opposite vectors any axis square to them gives a valid half turn, so the loop checks only
  // where the direction ends up and not which rotation was chosen.
  const std::pair<Vector3, Vector3> cases[] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{0, 0, 1}, {0, 0, -1}},
      {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << to.x << ", " << to.y << ", " << to.z << ")");
    EXPECT_TRUE(engine::ApproxEqual(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()));
  }
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation({1, 0, 0}, {0, 0, -1}), Quaternion::Euler(0, 90, 0)));
}

TEST(EulerAngles, RoundTripAndStayInTheCanonicalRange) {
  struct Case {
    Vector3 in, out;
  };
  // Angles come back in 0 to 360, so -30 reads as 330 and -10 as 350. A pitch of 120 is reported
  // as 60 with yaw and roll both turned by 180.
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 200, -10}, {330, 200, 350}},
      {{0, 0, 0}, {0, 0, 0}},
      {{120, 0, 0}, {60, 180, 180}},     // past the pole: the same rotation with x back in range
      {{89.9f, 30, 40}, {89.9f, 30, 40}},  // next to gimbal lock the angles are still recovered
      {{-89.95f, 10, 20}, {270.05f, 10, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Vector3 angles = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_TRUE(engine::ApproxEqual(angles, c.out, 0.02f))
        << "got (" << angles.x << ", " << angles.y << ", " << angles.z << ")";
  }
}

TEST(EulerAngles, GimbalLockKeepsTheRotationWithZeroRoll) {
  // At a pitch of 90 or -90, yaw and roll turn about the same axis, so only their combination can
  // be recovered. For example (90, 30, 40) is the same rotation as (90, -10, 0). The original
  // angles are therefore not expected back, only zero roll and an equal rotation.
  const Vector3 locked[] = {{90, 30, 40}, {-90, 10, 20}, {270, 0, 45}, {90, 0, 0}, {-90, 350, 300}};
  for (Vector3 in : locked) {
    SCOPED_TRACE(testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
    Quaternion q = Quaternion::Euler(in);
    Vector3 angles = q.EulerAngles();
    EXPECT_EQ(angles.z, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
  }
}

TEST(QuaternionInterpolation, SlerpAndLerpGoTheShortWayAndClampT) {
  const Quaternion from = Quaternion::Identity(), to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2), to));
  // The unclamped version continues past the end at the same rate: 2 * 90 = 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2), Quaternion::Euler(0, 180, 0)));
  // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                           Quaternion::Identity()));
  Quaternion half = Quaternion::Lerp(from, to, 0.5f);
  // Lerp has to bring its result back to unit length. The plain average of these two quaternions
  // has a squared length of (1 + cos 45) / 2, about 0.85.
  EXPECT_NEAR(Quaternion::Dot(half, half), 1, 1e-5);
  // Only at the midpoint does this symmetric blend have to match Slerp's 45 degrees, so other
  // values of t can't be checked this way.
  EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                           Quaternion::Identity()));
}

TEST(QuaternionInterpolation, RotateTowardsStepsByAtMostTheDeltaAndNeverPast) {
  const Quaternion from = Quaternion::Identity(), to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 120), to));
  // With no angle left to turn, the step must not divide by zero and must return the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
}

}  // namespace
