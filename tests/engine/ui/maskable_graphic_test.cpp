// Maskable graphics rebuild their mesh only when marked or when their rectangle changed; vertex
// helpers keep triangles to vertices that exist; rectangle corners follow pivot and transform.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/rect_corners.h"
#include "engine/ui/vertex_helper.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Counts how often a graphic builds its mesh, and so shows when mesh() reuses the previous result.
// The override adds to the counter and then calls the base, which keeps the geometry real enough
// for the tests to check vertices and indices. The fixture puts one such graphic on a 40 by 20
// rectangle; the remaining tests cover the vertex helper and the world corners.
class CountingGraphic : public engine::MaskableGraphic {
  ENGINE_COMPONENT("Tests.CountingGraphic")

 public:
  // Mutable because OnPopulateMesh is const.
  mutable int builds = 0;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) const override {
    ++builds;
    MaskableGraphic::OnPopulateMesh(vh);
  }
};

class MaskableGraphicTest : public testsupport::EngineTest {
 protected:
  MaskableGraphicTest() {
    engine::GameObject* object = engine::GameObject::Create("Graphic", /*rect=*/true);
    rect_ = static_cast<engine::RectTransform*>(object->transform());
    rect_->SetSizeDelta({40, 20});
    graphic_ = object->AddComponent<CountingGraphic>();
  }
  engine::RectTransform* rect_;
  CountingGraphic* graphic_;
};

TEST_F(MaskableGraphicTest, TheMeshIsRebuiltOnlyWhenMarkedOrWhenTheRectangleChanged) {
  graphic_->mesh();
  graphic_->mesh();
  EXPECT_EQ(1, graphic_->builds);
  graphic_->SetColor(graphic_->color());
  // Neither setting the same colour nor marking the material touches the geometry, so the count
  // stays at 1.
  graphic_->SetMaterialDirty();
  graphic_->mesh();
  EXPECT_EQ(1, graphic_->builds);

  graphic_->SetColor({1, 0, 0, 1});
  EXPECT_EQ((engine::Color{1, 0, 0, 1}), graphic_->mesh().vertices[0].color);
  EXPECT_EQ(2, graphic_->builds);
  // Nothing marks the graphic here: mesh() notices the changed rectangle itself. The lower left
  // vertex goes from (-20, -10) to the origin.
  rect_->SetPivot({0, 0});
  EXPECT_EQ((Vector3{0, 0, 0}), graphic_->mesh().vertices[0].position);
  EXPECT_EQ(3, graphic_->builds);
  graphic_->SetVerticesDirty();
  graphic_->mesh();
  EXPECT_EQ(4, graphic_->builds);
}

TEST_F(MaskableGraphicTest, TheDefaultMeshIsOneQuadOverTheRectangle) {
  const engine::UIMesh& mesh = graphic_->mesh();
  ASSERT_EQ(4u, mesh.vertices.size());
  EXPECT_EQ((Vector3{-20, -10, 0}), mesh.vertices[0].position);
  EXPECT_EQ((Vector3{20, 10, 0}), mesh.vertices[2].position);
  // Two triangles share the diagonal from vertex 0 to vertex 2.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 3, 0}), mesh.indices);
}

TEST(VertexHelper, DropsTrianglesNamingVerticesThatAreNotThere) {
  engine::VertexHelper vh;
  vh.AddVert({0, 0, 0}, {}, {});
  vh.AddVert({1, 0, 0}, {}, {});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(0, -1, 1);
  vh.AddVert({0, 1, 0}, {}, {});
  // The same triple was dropped above while vertex 2 was missing. It is accepted now, and the
  // count of 3 shows the earlier attempt was not kept for later.
  vh.AddTriangle(0, 1, 2);
  EXPECT_EQ(3, vh.currentIndexCount());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), vh.TakeMesh().indices);
  // Taking the mesh leaves the helper empty.
  EXPECT_EQ(0, vh.currentVertCount());
}

TEST_F(MaskableGraphicTest, WorldCornersRunClockwiseFromTheLowerLeftThroughTheTransform) {
  rect_->SetPivot({0, 0});
  rect_->SetLocalPosition({5, 7, 0});
  rect_->SetLocalScale({2, 2, 1});
  // Scaled by 2, the 40 by 20 rectangle measures 80 by 40. With the pivot at its lower left it
  // starts at (5, 7) and ends at (85, 47).
  const auto corners = engine::GetWorldCorners(*rect_);
  EXPECT_EQ((Vector3{5, 7, 0}), corners[0]);
  EXPECT_EQ((Vector3{5, 47, 0}), corners[1]);
  EXPECT_EQ((Vector3{85, 47, 0}), corners[2]);
  EXPECT_EQ((Vector3{85, 7, 0}), corners[3]);
}

}  // namespace
