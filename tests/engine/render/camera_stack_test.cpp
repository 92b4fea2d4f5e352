// The camera overlay stack (append, insert, move, remove, destroyed overlays), the camera's
// template fields for drawing, and the engine's quality levels.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/camera/camera.h"
#include "engine/core/field_reader.h"
#include "engine/render/quality_settings.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;

// Checks a base camera's list of overlays, the camera fields read from JSON, and the engine's
// quality level. Names flattens a stack into comma-joined object names so that content and order
// are compared as one string. The stack cases are steps of one sequence on the same base camera:
// each starts from what the one before left, so moving or removing a step changes the expected
// strings after it.
class CameraStackTest : public testsupport::EngineTest {
 protected:
  Camera* MakeCamera(const char* name) { return engine::GameObject::Create(name)->AddComponent<Camera>(); }
  static std::string Names(const Camera& base) {
    std::string names;
    for (Camera* c : base.cameraStack()) names += (names.empty() ? "" : ",") + c->gameObject()->name();
    return names;
  }
};

TEST_F(CameraStackTest, AddAndRemoveKeepTheStackInOrder) {
  Camera* base = MakeCamera("Base");
  Camera* ui = MakeCamera("UI");
  Camera* fx = MakeCamera("Fx");
  Camera* hud = MakeCamera("Hud");
  struct Case {
    const char* step;
    std::function<void()> run;
    const char* stack;
  };
  // The lambdas run in the loop below, not while the table is built, so "Late" is not created
  // until its own step. Both -1 and an index past the end append.
  const Case cases[] = {
      {"append", [&] { base->AddToStack(ui, -1); }, "UI"},
      {"append again", [&] { base->AddToStack(fx, -1); }, "UI,Fx"},
      {"insert at 0", [&] { base->AddToStack(hud, 0); }, "Hud,UI,Fx"},
      {"past the end appends", [&] { base->AddToStack(MakeCamera("Late"), 99); }, "Hud,UI,Fx,Late"},
      {"re-adding moves", [&] { base->AddToStack(fx, 0); }, "Fx,Hud,UI,Late"},
      {"itself is refused", [&] { base->AddToStack(base, 0); }, "Fx,Hud,UI,Late"},
      {"remove", [&] { base->RemoveFromStack(hud); }, "Fx,UI,Late"},
      {"remove absent", [&] { base->RemoveFromStack(hud); }, "Fx,UI,Late"},
      {"destroyed overlay leaves", [&] { engine::Destroy(ui->gameObject()); }, "Fx,Late"},
      {"insert counts live overlays", [&] { base->AddToStack(hud, 1); }, "Fx,Hud,Late"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(c.stack, Names(*base)) << c.step;
  }
}

TEST_F(CameraStackTest, TemplateFieldsSetTypeMasksAndBackground) {
  Camera* camera = MakeCamera("Camera");
  // The defaults are checked first, so the later values can only have come from ReadFields. Both
  // masks start with all their bits set.
  EXPECT_EQ(engine::CameraRenderType::Base, camera->renderType());
  EXPECT_EQ(-1, camera->cullingMask());
  EXPECT_EQ(0xFFFFFFFFu, camera->renderingLayerMask());
  rapidjson::Document doc;
  doc.Parse(R"({"renderType": "Overlay", "cullingMask": 5, "renderingLayerMask": 2, "backgroundColor": [0, 0, 0, 0]})");
  camera->ReadFields(engine::FieldReader(&doc));
  EXPECT_EQ(engine::CameraRenderType::Overlay, camera->renderType());
  EXPECT_EQ(5, camera->cullingMask());
  EXPECT_EQ(2u, camera->renderingLayerMask());
  EXPECT_EQ((engine::Color{0, 0, 0, 0}), camera->backgroundColor());
}

TEST_F(CameraStackTest, QualityLevelsAreClampedAndBelongToTheEngine) {
  // An ASSERT, because the numbers below rely on exactly three levels, 0 to 2, of which the last
  // is the default.
  ASSERT_EQ((std::vector<std::string>{"Low", "Medium", "High"}), engine::QualitySettings::names());
  EXPECT_EQ(2, engine::QualitySettings::GetQualityLevel());
  engine::QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(0, engine::QualitySettings::GetQualityLevel());
  // Out-of-range levels go to the nearest end, 7 to 2 and -3 to 0, and the one that is too high is
  // also logged.
  engine::QualitySettings::SetQualityLevel(7);
  EXPECT_EQ(2, engine::QualitySettings::GetQualityLevel());
  EXPECT_TRUE(log_->Contains("no quality level 7"));
  engine::QualitySettings::SetQualityLevel(-3, false);
  EXPECT_EQ(0, engine::QualitySettings::GetQualityLevel());

  // Destroys the old engine before the new one is built; assigning directly would have both alive
  // for a moment. The level was 0, so reading 2 afterwards shows that it did not survive its
  // engine.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_EQ(2, engine::QualitySettings::GetQualityLevel());
}

}  // namespace
