// LineRendererCircle: how much of the circle each fill amount draws, the radii of a ring, where
// the circle starts and turns, and the script surface.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "presentation/line_renderer_circle.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

using Common::Utils::LineRendererCircle;

// Measures the mesh that LineRendererCircle builds, without drawing it. MakeCircle gives a rect
// object of a chosen size with the component on it; the tests change fill, fill amount, thickness
// or segments and then read the triangle count, vertex positions and texture coordinates from
// mesh(). Filled, the shape is a pie with one triangle per segment; unfilled, it is a ring with
// two.
class LineRendererCircleTest : public testsupport::EngineTest {
 protected:
  LineRendererCircle* MakeCircle(engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create("Circle", /*rect=*/true);
    // The cast holds because the object was created with rect = true, which gives it a
    // RectTransform.
    static_cast<engine::RectTransform*>(object->transform())->SetSizeDelta(size);
    return object->AddComponent<LineRendererCircle>();
  }
  static int Triangles(const LineRendererCircle& circle) { return circle.mesh().indices.size() / 3; }
  // Distance from the local origin, which is the pivot.
  static float RadiusOf(const engine::UIVertex& v) { return std::hypot(v.position.x, v.position.y); }
};

TEST_F(LineRendererCircleTest, FillAmountSetsHowManyOfTheSegmentsArePainted) {
  struct Case {
    float fill;
    int pie_segments;
  };
  // A half fill paints 179 of the 360 segments, not 180, and a fill of 0 leaves the mesh without
  // triangles.
  const Case cases[] = {{1, 360}, {0.5f, 179}, {0, 0}};
  LineRendererCircle* circle = MakeCircle({100, 100});
  for (const Case& c : cases) {
    circle->SetFillAmount(c.fill);
    EXPECT_EQ(c.pie_segments, Triangles(*circle)) << c.fill;
    circle->SetFill(false);
    EXPECT_EQ(2 * c.pie_segments, Triangles(*circle)) << c.fill;
    // Back to the pie, which the first check of the next case counts on.
    circle->SetFill(true);
  }
}

TEST_F(LineRendererCircleTest, ARingLiesBetweenTheRadiiFromTheSmallerSideAndThePivot) {
  LineRendererCircle* circle = MakeCircle({100, 60});
  circle->SetFill(false);
  circle->SetFillAmount(1);
  const engine::UIMesh& mesh = circle->mesh();
  // Segments do not share vertices, so a full ring has 4 × 360 = 1440. The assertion also guards
  // the indexing below.
  ASSERT_EQ(4u * 360, mesh.vertices.size());
  // Each segment: previous outer, outer, inner, previous inner.
  EXPECT_FLOAT_EQ(30, RadiusOf(mesh.vertices[0]));
  // The outer radius is half the smaller side, 60 / 2 = 30; the inner one is less by the default
  // thickness, 30 - 25 = 5.
  EXPECT_FLOAT_EQ(30, RadiusOf(mesh.vertices[1]));
  EXPECT_FLOAT_EQ(25, RadiusOf(mesh.vertices[2]));
  EXPECT_FLOAT_EQ(25, RadiusOf(mesh.vertices[3]));
  EXPECT_EQ((engine::Vector2{0, 1}), mesh.vertices[0].uv0);
  EXPECT_EQ((engine::Vector2{1, 1}), mesh.vertices[1].uv0);
  EXPECT_EQ((engine::Vector2{1, 0}), mesh.vertices[2].uv0);
  EXPECT_EQ((engine::Vector2{0, 0}), mesh.vertices[3].uv0);
}

TEST_F(LineRendererCircleTest, ThePieStartsAtTheLeftAndTurnsThroughTheBottom) {
  // The smaller side is now the width, so the radius is 80 / 2 = 40.
  LineRendererCircle* circle = MakeCircle({80, 100});
  circle->SetFillAmount(1);
  const engine::UIMesh& mesh = circle->mesh();
  EXPECT_EQ((engine::Vector3{-40, 0, 0}), mesh.vertices[0].position);  // the first segment's previous outer
  EXPECT_EQ((engine::Vector3{0, 0, 0}), mesh.vertices[2].position);    // a pie's inner point is the centre
  // Segment 90 ends at 90 degrees: the bottom; segment 180 at the right.
  EXPECT_NEAR(-40, mesh.vertices[3 * 89 + 1].position.y, 1e-4);
  // A pie segment has three vertices, with its outer end second, so segment n, counted from 1,
  // ends at index 3 × (n - 1) + 1. For n = 180 that is 538.
  EXPECT_NEAR(40, mesh.vertices[3 * 179 + 1].position.x, 1e-4);
}

TEST_F(LineRendererCircleTest, ScriptsDriveTheFillAndTheShape) {
  MakeCircle({100, 100});
  luaapitest::HostApiLua lua;
  lua.Run(R"(
    circle = engine.GameObject.Find("Circle"):GetComponent("LineRendererCircle")
    circle.FillAmount = 2
    circle.fill = false
    circle.thickness = 8
    circle.segments = 36
    circle.texture = engine.Texture2D.new(2, 2)
  )");
  auto* circle = engine::GameObject::Find("Circle")->GetComponent<LineRendererCircle>();
  // The FillAmount of 2 set above reads back as 1.0, so it is held to the top of its range.
  EXPECT_EQ("1.0 false 8 36 2", lua.Str("circle.FillAmount .. ' ' .. tostring(circle.fill) .. ' ' .. circle.thickness"
                                        " .. ' ' .. circle.segments .. ' ' .. circle.texture.width"));
  // A full ring of 36 segments at two triangles each.
  EXPECT_EQ(72, Triangles(*circle));
  EXPECT_EQ(circle->texture(), circle->mainTexture());
}

}  // namespace
