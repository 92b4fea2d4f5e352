// Canvas3D: panels ordered by distance to the main camera, farthest first.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "presentation/canvas_3d.h"
#include "tests/support/engine_fixture.h"

using engine::GameObject;

namespace {

// A canvas at the origin with panels Near (z -2), Far (z 5) and Mid (z 1), and a main camera.
class Canvas3DTest : public testsupport::EngineTest {
 protected:
  Canvas3DTest() {
    canvas_object_ = GameObject::Create("Canvas3D");
    for (auto [name, z] : {std::pair{"Near", -2.0f}, std::pair{"Far", 5.0f}, std::pair{"Mid", 1.0f}}) {
      GameObject* panel = GameObject::Create(name);
      panel->transform()->SetParent(canvas_object_->transform(), false);
      panel->transform()->SetLocalPosition({0, 0, z});
    }
    camera_ = GameObject::Create("Camera");
    camera_->SetTag(engine::Camera::kMainCameraTag);
    camera_->AddComponent<engine::Camera>();
    camera_->transform()->SetPosition({0, 0, -10});
    canvas_ = canvas_object_->AddComponent<Game::UI::Canvas3D>();
    Step();  // Start gathers the panels
  }

  std::string Order() const {
    std::string order;
    const engine::Transform& t = *canvas_object_->transform();
    for (int i = 0; i < t.childCount(); ++i) order += (i ? " " : "") + t.GetChild(i)->gameObject()->name();
    return order;
  }

  GameObject* canvas_object_ = nullptr;
  GameObject* camera_ = nullptr;
  Game::UI::Canvas3D* canvas_ = nullptr;
};

TEST_F(Canvas3DTest, NearerPanelsComeLastSoTheyDrawOnTop) {
  canvas_->UpdateSibling();
  EXPECT_EQ("Far Mid Near", Order());
  camera_->transform()->SetPosition({0, 0, 20});
  canvas_->UpdateSibling();
  EXPECT_EQ("Near Mid Far", Order());
}

// The panels are kept relative to the canvas, so a canvas that moves or turns (with its entity) is
// ordered by where its panels are now.
TEST_F(Canvas3DTest, OrdersByWhereTheMovedCanvasPutsItsPanels) {
  canvas_object_->transform()->SetEulerAngles({0, 180, 0});
  canvas_->UpdateSibling();
  EXPECT_EQ("Near Mid Far", Order());
}

// Until the refresh a new panel keeps its place (last) and a destroyed one is skipped.
TEST_F(Canvas3DTest, PanelsAddedOrRemovedCountFromTheNextRefresh) {
  camera_->transform()->SetPosition({0, 0, 20});
  GameObject* farthest = GameObject::Create("Farthest");
  farthest->transform()->SetParent(canvas_object_->transform(), false);
  farthest->transform()->SetLocalPosition({0, 0, -9});
  engine::Destroy(canvas_object_->transform()->Find("Far")->gameObject());
  Step();
  canvas_->UpdateSibling();
  EXPECT_EQ("Near Mid Farthest", Order());
  canvas_->RefreshPosition();
  canvas_->UpdateSibling();
  EXPECT_EQ("Farthest Near Mid", Order());
}

TEST_F(Canvas3DTest, WithoutAMainCameraNothingMoves) {
  camera_->SetTag("Untagged");
  canvas_->UpdateSibling();
  EXPECT_EQ("Near Far Mid", Order());
}

}  // namespace
