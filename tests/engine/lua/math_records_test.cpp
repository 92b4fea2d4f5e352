// The math records in real Lua: operators and text, helpers that agree with the engine's C++ math,
// and records crossing to the host.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/mathf.h"
#include "tests/engine/lua/lua_fixture.h"
#include "tests/engine/math/rotation_matchers.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Runs the engine.* math records inside Lua and compares them with fixed text, with hand-worked
// numbers or with the C++ functions of the same name. An expression is wrapped by WithNames,
// evaluated by Eval and converted to a C++ type, or turned into text first by Text. Longer
// scenarios run in one DoString chunk that leaves its results in globals for the checks after it.
// The last test sends shapes across the boundary in both directions.
class MathRecords : public luatest::LuaTest {
 protected:
  // Puts short local names in front of the expression and returns its value. The added return
  // means that callers must pass an expression, not statements; code that needs statements has to
  // be wrapped in a function that is called on the spot.
  static std::string WithNames(const std::string& expression) {
    return "local V2, V3, V4, Q, M = engine.Vector2, engine.Vector3, engine.Vector4, engine.Quaternion, engine.Mathf\n"
           "return " + expression;
  }
  // The text is made by Lua's own tostring, so it also checks the records' text form and shows
  // whether a bare number is an integer (25) or a float (5.0).
  std::string Text(const std::string& expression) { return Eval<std::string>(WithNames("tostring(" + expression + ")")); }
};

TEST_F(MathRecords, OperatorsPropertiesAndText) {
  // Some cases fix rules that are easy to break. A vector of length 9e-6 normalizes to zero
  // instead of being scaled up. Rect.Contains includes the minimum edge but not the maximum, so
  // (0, 0) is inside a 2 by 2 rect and (2, 1) is not. Bounds is built from a centre and a full
  // size but prints half sizes: size (2, 4, 6) shows as (1, 2, 3), and max is (1, 0, 0) + (1, 2,
  // 3) = (2, 2, 3). Colour arithmetic includes alpha, so red + blue has alpha 2.
  const std::pair<const char*, const char*> cases[] = {
      {"V2(1, 2) * V2(3, 4)", "Vector2(3, 8)"},
      {"2 * V4(1, 2, 3, 4) / 4", "Vector4(0.5, 1, 1.5, 2)"},
      {"-V3(1, -2, 3) + V3.one", "Vector3(0, 3, -2)"},
      {"V3(6, 8, 0) / V3(2, 4, 1) - V3.up", "Vector3(3, 1, 0)"},
      {"V3(0, 3, 4).magnitude", "5.0"},
      {"V3(0, 3, 4).normalized", "Vector3(0, 0.6, 0.8)"},
      {"V2(3, 4).sqrMagnitude", "25"},
      {"V3(0, 0, 9e-6).normalized", "Vector3(0, 0, 0)"},
      {"V3.New(1, 2, 2):Magnitude()", "3.0"},
      {"V3.zero == V3(0, 0, 0)", "true"},
      {"V3.Distance({x = 0, y = 0, z = 0}, {x = 3, y = 4, z = 0})", "5.0"},  // plain tables work too
      {"V3.Max(V3(1, 5, -2), V3(3, 0, -1))", "Vector3(3, 5, -1)"},
      {"engine.Color(1, 0.5, 0, 1) * 0.5", "Color(0.5, 0.25, 0, 0.5)"},
      {"engine.Color.red + engine.Color.blue", "Color(1, 0, 1, 2)"},
      {"engine.Color.Lerp(engine.Color.black, engine.Color.white, 0.25)", "Color(0.25, 0.25, 0.25, 1)"},
      {"engine.Rect(1, 2, 3, 4).center", "Vector2(2.5, 4)"},
      {"engine.Rect(1, 2, 3, 4).yMax", "6"},
      {"engine.Rect(0, 0, 2, 2):Contains(V2(0, 0)) and not engine.Rect(0, 0, 2, 2):Contains(V2(2, 1))", "true"},
      {"engine.Bounds(V3(1, 0, 0), V3(2, 4, 6))", "Bounds(Vector3(1, 0, 0), Vector3(1, 2, 3))"},
      {"engine.Bounds(V3(1, 0, 0), V3(2, 4, 6)).max", "Vector3(2, 2, 3)"},
      {"engine.Ray(V3.zero, V3(0, 0, 5)):GetPoint(2)", "Vector3(0, 0, 2)"},
      {"Q.identity * V3(1, 2, 3)", "Vector3(1, 2, 3)"},
      {"Q.Identity() == Q(0, 0, 0, 1)", "true"},
      {"M.DeltaAngle(10, 350) .. ' ' .. M.Repeat(-1, 3) .. ' ' .. M.PingPong(4, 3)", "-20 2 2"},
      {"M.Clamp(5, 0, 3) .. ' ' .. M.InverseLerp(10, 20, 15) .. ' ' .. M.MoveTowards(0, 10, 3)", "3 0.5 3"},
  };
  for (const auto& [expression, text] : cases) EXPECT_EQ(Text(expression), text) << expression;
}

TEST_F(MathRecords, StaticValuesAreFreshCopies) {
  // Writes to a value read from V3.zero or Color.red must not reach later reads. If the constants
  // were shared tables, z.x = 5 would change zero for every script.
  EXPECT_EQ(Text("(function() local z = V3.zero; z.x = 5; local r = engine.Color.red; r.g = 1; "
                 "return tostring(V3.zero) .. ' ' .. tostring(engine.Color.red) end)()"),
            "Vector3(0, 0, 0) Color(1, 0, 0, 1)");
}

TEST_F(MathRecords, VectorHelpersAgreeWithTheEngine) {
  // The expected side calls the C++ function with the same arguments, so a change to the engine's
  // formula must be made in the Lua version too. The pairs cover steps shorter and longer than the
  // distance: from the origin to (0, 3, 4) is 5, so 2.5 stops halfway and 9 reaches the end. One
  // Slerp has opposite directions, where the plane to turn in is not determined by the inputs. The
  // angle case packs three scalars into one vector: 45 degrees, -90 degrees and the dot product 1
  // + 2 + 3 = 6.
  const std::pair<const char*, Vector3> cases[] = {
      {"V3.Lerp(V3(0, 0, 0), V3(10, -4, 2), 0.25)", Vector3::Lerp({0, 0, 0}, {10, -4, 2}, 0.25f)},
      {"V3.Lerp(V3(0, 0, 0), V3(10, -4, 2), 3)", Vector3::Lerp({0, 0, 0}, {10, -4, 2}, 3)},
      {"V3.MoveTowards(V3(0, 0, 0), V3(0, 3, 4), 2.5)", Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 2.5f)},
      {"V3.MoveTowards(V3(0, 0, 0), V3(0, 3, 4), 9)", Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 9)},
      {"V3.Slerp(V3(2, 0, 0), V3(0, 0, 4), 0.5)", Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f)},
      {"V3.Slerp(V3(1, 0, 0), V3(-3, 0, 0), 0.5)", Vector3::Slerp({1, 0, 0}, {-3, 0, 0}, 0.5f)},
      {"V3.Cross(V3(1, 2, 3), V3(-2, 0, 1))", Vector3::Cross({1, 2, 3}, {-2, 0, 1})},
      {"V3.ClampMagnitude(V3(3, 4, 0), 2.5)", Vector3::ClampMagnitude({3, 4, 0}, 2.5f)},
      {"V3.ProjectOnPlane(V3(2, 3, 4), V3(0, 2, 0))", Vector3::ProjectOnPlane({2, 3, 4}, {0, 2, 0})},
      {"V3.Reflect(V3(1, -1, 0), V3.up)", Vector3::Reflect({1, -1, 0}, Vector3::Up())},
      {"V3(V3.Angle(V3.right, V3(1, 1, 0)), V3.SignedAngle(V3.right, V3.forward, V3.up), V3.Dot(V3.one, V3(1, 2, 3)))",
       {45, -90, 6}},
      {"Q.Euler(30, 45, 60).eulerAngles", Quaternion::Euler(30, 45, 60).EulerAngles()},
      {"Q.Euler(V3(90, 30, 40)).eulerAngles", Quaternion::Euler(90, 30, 40).EulerAngles()},
      {"Q.Euler(-89.9, 10, 20).eulerAngles", Quaternion::Euler(-89.9f, 10, 20).EulerAngles()},
      {"Q.Euler(-30, 200, -10) * V3(1, 2, 3)", Quaternion::Euler(-30, 200, -10) * Vector3{1, 2, 3}},
  };
  for (const auto& [expression, expected] : cases) {
    Vector3 got = Eval<Vector3>(WithNames(expression));
    EXPECT_TRUE(engine::ApproxEqual(got, expected, 5e-3f))  // floats next to gimbal lock
        << expression << " gave (" << got.x << ", " << got.y << ", " << got.z << ")";
  }
}

TEST_F(MathRecords, RotationHelpersAgreeWithTheEngine) {
  // Includes the inputs with no unique answer, where both sides must make the same choice: looking
  // straight along up, a zero forward, and turning a direction onto its opposite. RotateTowards is
  // compared with plain Euler turns instead: a step of 30 out of 90 degrees gives 30, and a step
  // of 300 stops at 90.
  const std::pair<const char*, Quaternion> cases[] = {
      {"Q.LookRotation(V3(1, 1, 0))", Quaternion::LookRotation({1, 1, 0})},
      {"Q.LookRotation(V3(0, 0, -1))", Quaternion::LookRotation({0, 0, -1})},
      {"Q.LookRotation(V3(0, 0, 1), V3(1, 0, 0))", Quaternion::LookRotation({0, 0, 1}, {1, 0, 0})},
      {"Q.LookRotation(V3(-2, 1, 3), V3(0.2, 1, 0))", Quaternion::LookRotation({-2, 1, 3}, {0.2f, 1, 0})},
      {"Q.LookRotation(V3(0, 1, 0))", Quaternion::LookRotation({0, 1, 0})},
      {"Q.LookRotation(V3.zero)", Quaternion::Identity()},
      {"Q.FromToRotation(V3(0, 0, 1), V3(0, 0, -1))", Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1})},
      {"Q.FromToRotation(V3(1, 2, 3), V3(-3, 1, 0.5))", Quaternion::FromToRotation({1, 2, 3}, {-3, 1, 0.5f})},
      {"Q.AngleAxis(70, V3(1, 1, 0))", Quaternion::AngleAxis(70, {1, 1, 0})},
      {"Q.Slerp(Q.identity, Q.Euler(0, 90, 0), 0.5)", Quaternion::Slerp({}, Quaternion::Euler(0, 90, 0), 0.5f)},
      {"Q.Slerp(Q.Euler(0, 10, 0), Q.Euler(0, 350, 0), 0.5)",
       Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f)},
      {"Q.Lerp(Q.Euler(10, 0, 0), Q.Euler(0, 80, 30), 0.3)",
       Quaternion::Lerp(Quaternion::Euler(10, 0, 0), Quaternion::Euler(0, 80, 30), 0.3f)},
      {"Q.RotateTowards(Q.identity, Q.Euler(0, 90, 0), 30)", Quaternion::Euler(0, 30, 0)},
      {"Q.RotateTowards(Q.identity, Q.Euler(0, 90, 0), 300)", Quaternion::Euler(0, 90, 0)},
      {"Q.Inverse(Q.Euler(10, 20, 30)) * Q.Euler(10, 20, 30)", Quaternion::Identity()},
  };
  for (const auto& [expression, expected] : cases) {
    EXPECT_TRUE(mathtest::SameRotation(Eval<Quaternion>(WithNames(expression)), expected)) << expression;
  }
  // The angle is given in degrees.
  EXPECT_NEAR(Eval<double>(WithNames("Q.Angle(Q.identity, Q.Euler(0, 0, 50))")), 50, 1e-3);
}

TEST_F(MathRecords, SmoothDampReturnsTheValueAndTheNewVelocity) {
  // Lua numbers can't be changed in place by the callee, so SmoothDamp returns the value and the
  // new velocity, and the caller must feed both into the next step. A nil maxSpeed means no limit.
  // The vector target (6, 8, 0) is 10 away, so its limit of 5 takes effect there as it does in the
  // scalar case.
  env_.DoString(R"(
    local M, V3 = engine.Mathf, engine.Vector3
    value, velocity = 0, 0
    for _ = 1, 3 do value, velocity = M.SmoothDamp(value, 10, velocity, 1, nil, 0.1) end
    limited, limitedVelocity = M.SmoothDamp(0, 10, 0, 1, 5, 0.1)
    landed, landedVelocity = M.SmoothDamp(9.99, 10, 50, 1, nil, 0.1)
    vector, vectorVelocity = V3.SmoothDamp(V3.zero, V3(6, 8, 0), V3.zero, 1, 5, 0.1)
  )");
  float value = 0, velocity = 0;
  // The C++ version updates velocity through its argument, so this loop carries the same state as
  // the Lua loop above.
  for (int i = 0; i < 3; ++i) value = engine::Mathf::SmoothDamp(value, 10, velocity, 1, engine::Mathf::Infinity, 0.1f);
  EXPECT_NEAR(Eval<double>("return value"), value, 1e-5);
  EXPECT_NEAR(Eval<double>("return velocity"), velocity, 1e-4);
  // The speed limit of 5 with smoothTime 1 lets the spring see only 5 of the 10 units, so both
  // numbers are half of an unlimited first step: 0.1726341 / 2 and 3.2757886 / 2.
  EXPECT_NEAR(Eval<double>("return limited"), 0.0863170, 1e-6);
  EXPECT_NEAR(Eval<double>("return limitedVelocity"), 1.6378943, 1e-6);
  // Exact comparison is intended: a step that would pass the target returns the target itself and
  // a velocity of 0.
  EXPECT_EQ(Eval<double>("return landed"), 10);
  EXPECT_EQ(Eval<double>("return landedVelocity"), 0);
  Vector3 v;
  Vector3 expected = Vector3::SmoothDamp({}, {6, 8, 0}, v, 1, 5, 0.1f);
  EXPECT_TRUE(engine::ApproxEqual(Eval<Vector3>("return vector"), expected));
  EXPECT_TRUE(engine::ApproxEqual(Eval<Vector3>("return vectorVelocity"), v));
}

TEST_F(MathRecords, RaysAgainstPlanesAndBounds) {
  // The ray is given direction (0, -2, 0), but distances are measured along a unit direction: from
  // y = 5 to the plane y = 1 is 4, not 2. Plane(V3.up, -10) is y = 10, which is behind a ray
  // pointing down. The box spans -1 to 1 on each axis, so its top is also 4 away, and a ray at x =
  // 5 passes beside it. Encapsulate changes the box in place and so has to come after the ray
  // tests.
  env_.DoString(R"(
    local V3 = engine.Vector3
    local ray = engine.Ray(V3(0, 5, 0), V3(0, -2, 0))
    planeHit, planeEnter = engine.Plane(V3.up, V3(0, 1, 0)):Raycast(ray)
    behindHit = engine.Plane(V3.up, -10):Raycast(ray)
    local box = engine.Bounds(V3.zero, V3(2, 2, 2))
    boxHit, boxDistance = box:IntersectRay(ray)
    missHit = box:IntersectRay(engine.Ray(V3(5, 5, 0), V3.down))
    box:Encapsulate(V3(3, 0, 0))
    grown = box
  )");
  EXPECT_TRUE(Eval<bool>("return planeHit"));
  EXPECT_NEAR(Eval<double>("return planeEnter"), 4, 1e-9);
  EXPECT_FALSE(Eval<bool>("return behindHit"));
  EXPECT_TRUE(Eval<bool>("return boxHit"));
  EXPECT_NEAR(Eval<double>("return boxDistance"), 4, 1e-9);
  EXPECT_FALSE(Eval<bool>("return missHit"));
  engine::Bounds grown = Eval<engine::Bounds>("return grown");
  // Taking in (3, 0, 0) moves only the x maximum, from 1 to 3; the other five sides stay where
  // they were.
  EXPECT_EQ(grown.min(), (Vector3{-1, -1, -1}));
  EXPECT_EQ(grown.max(), (Vector3{3, 1, 1}));
}

TEST_F(MathRecords, ShapesCrossToTheHostWithTheirInvariants) {
  // A script's ray keeps a unit direction on the host, as engine::Ray does.
  engine::Ray ray = Eval<engine::Ray>("return {origin = {x = 1}, direction = {z = 5}}");
  EXPECT_EQ(ray.origin, (Vector3{1, 0, 0}));
  EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
  // The normal (0, 0, 3) is scaled to unit length before the distance is worked out: minus the dot
  // product of (0, 0, 1) and (0, 0, 2) is -2.
  engine::Plane plane = Eval<engine::Plane>("return engine.Plane(engine.Vector3(0, 0, 3), engine.Vector3(0, 0, 2))");
  EXPECT_EQ(plane.normal, (Vector3{0, 0, 1}));
  EXPECT_EQ(plane.distance, -2);
  // This goes the other way: a C++ Bounds arrives in Lua as a record with its properties, and size
  // gives the full size back.
  engine::lua::LuaFunction echo = Eval<engine::lua::LuaFunction>("return function(b) return tostring(b.size) end");
  EXPECT_EQ(echo.Call<std::string>(engine::Bounds({0, 0, 0}, {2, 4, 6})), "Vector3(2, 4, 6)");
  EXPECT_EQ(Eval<engine::Vector4>("return engine.Vector4(1, 2, 3, 4)"), (engine::Vector4{1, 2, 3, 4}));
}

}  // namespace
