// EngineHelper's object and geometry operations from scripts: layer changes that spare "block",
// guarded destruction, the frame-rate display, ray casts from the viewport (layer 10 only) and the
// screen (all but layer 2), rotations and angles, and EngineObjectExtend's null test.
#include <cstdio>

#include <gtest/gtest.h>

#include "boot/fps_ui.h"
#include "boot/register_components.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "presentation/engine_helper.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Calls EngineHelper's object, ray and geometry functions from Lua against small scenes built in
// C++, then reads the outcome from the scene, the log or the returned values. Each test builds its
// own objects with Child and Box and looks them up by name from the script. Script globals carry
// objects and results from one chunk to the next, so the order of the Run and Str calls within a
// test matters.
class EngineHelperObjectsTest : public testsupport::EngineTest {
 protected:
  EngineHelperObjectsTest() { Game::RegisterFrameworkComponents(); }

  // The child is created at the top level and parented last. Tests that depend on its position set
  // it afterwards, so nothing rests on how SetParent treats the old one.
  static GameObject* Child(GameObject* parent, const char* name, int layer) {
    GameObject* child = GameObject::Create(name);
    child->SetLayer(layer);
    child->transform()->SetParent(parent->transform());
    return child;
  }
  // A unit box collider at position on layer.
  static GameObject* Box(const char* name, Vector3 position, int layer) {
    GameObject* box = GameObject::Create(name);
    box->SetLayer(layer);
    box->transform()->SetPosition(position);
    box->AddComponent<engine::BoxCollider>();
    return box;
  }

  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperObjectsTest, ChangeLayerMovesTheActiveTreeButSparesBlockObjects) {
  engine::Layers& layers = engine_->layers();
  // ChangeLayer goes by layer name, so both names must be registered before the script runs; the
  // numbers 8 and 12 are the test's own choice.
  ASSERT_TRUE(layers.SetUserLayer(8, "block"));
  ASSERT_TRUE(layers.SetUserLayer(12, "Hero"));
  GameObject* root = GameObject::Create("Root");
  GameObject* plain = Child(root, "Plain", 0);
  GameObject* block = Child(root, "Block", 8);
  GameObject* underBlock = Child(block, "UnderBlock", 0);
  GameObject* off = Child(root, "Off", 0);
  off->SetActive(false);

  lua_.Run(R"(Common.Utils.EngineHelper.ChangeLayer(engine.GameObject.Find("Root"), "Hero"))");
  EXPECT_EQ(root->layer(), 12);
  EXPECT_EQ(plain->layer(), 12);
  EXPECT_EQ(block->layer(), 8);
  EXPECT_EQ(underBlock->layer(), 12) << "only the block object itself keeps its layer";
  EXPECT_EQ(off->layer(), 0) << "inactive in the hierarchy";

  // Neither an unknown layer name nor a nil object changes anything: root keeps the 12 from the
  // first call.
  lua_.Run(R"(Common.Utils.EngineHelper.ChangeLayer(engine.GameObject.Find("Root"), "NoSuchLayer")
              Common.Utils.EngineHelper.ChangeLayer(nil, "Hero"))");
  EXPECT_EQ(root->layer(), 12);
}

TEST_F(EngineHelperObjectsTest, DestroyIsGuardedAndShowFpsAddsOneDisplay) {
  GameObject::Create("Hud");
  lua_.Run(R"(
    hud = engine.GameObject.Find("Hud")
    Common.Utils.EngineHelper.ShowFps(hud)
    Common.Utils.EngineHelper.ShowFps(hud)
  )");
  EXPECT_EQ(GameObject::Find("Hud")->GetComponents<FpsUI>().size(), 1u);
  // ShowFps raises on nil, while DestroyGameObject below accepts it.
  EXPECT_NE(lua_.ErrorOf("Common.Utils.EngineHelper.ShowFps(nil)").find("obj is nil or destroyed"), std::string::npos);

  // The global hud still holds its value after the first call, so the second passes an object that
  // is already destroyed. No step runs in between: IsNull must report the destruction at once.
  lua_.Run(R"(Common.Utils.EngineHelper.DestroyGameObject(hud)
              Common.Utils.EngineHelper.DestroyGameObject(hud)
              Common.Utils.EngineHelper.DestroyGameObject(nil))");
  EXPECT_EQ(lua_.Str("EngineObjectExtend.IsNull(hud)"), "true");
  EXPECT_EQ(lua_.Str("EngineObjectExtend.IsNull(nil)"), "true");
  GameObject::Create("Other");
  EXPECT_EQ(lua_.Str("EngineObjectExtend.IsNull(engine.GameObject.Find('Other'))"), "false");
  EXPECT_EQ(lua_.Str("EngineObjectExtend.IsNull(engine.GameObject.Find('Other').transform)"), "false");
}

TEST_F(EngineHelperObjectsTest, RayCastsFromTheViewportAndTheScreenKeepToTheirLayers) {
  GameObject* eye = GameObject::Create("Eye");
  eye->transform()->SetPosition({0, 0, -10});
  eye->AddComponent<engine::Camera>();
  Box("Ground", {0, 0, 0}, 10);
  lua_.Run(R"(cam = engine.GameObject.Find("Eye"):GetComponent("Camera")
              H = Common.Utils.EngineHelper)");

  // select(2, ...) picks the hit point, which follows the success flag. The camera at z -10 looks
  // along +z and meets the near face of the unit box at z -0.5.
  EXPECT_EQ(lua_.Str("select(2, H.GetPositionbyViewportPosition(cam, engine.Vector3(0.5, 0.5, 0), 100)).z"), "-0.5");
  EXPECT_TRUE(log_->Contains("Hit: Ground"));
  // The outer parentheses cut the results down to the flag. A reach of 5 ends near z -5, well
  // short of the box.
  EXPECT_EQ(lua_.Str("(H.GetPositionbyViewportPosition(cam, engine.Vector3(0.5, 0.5, 0), 5))"),
            "false") << "out of reach";

  // The screen ray skips layer 2 and finds what lies behind; the viewport ray sees layer 10 only.
  Box("Ignored", {0, 0, -6}, engine::kIgnoreRaycastLayer);
  // Near face at z -3.5. The box on the ignored layer has its own at -6.5, so it would be hit
  // first if the screen ray did not skip it.
  Box("Wall", {0, 0, -3}, 0);
  log_->Clear();
  // Pixel (540, 960) is the middle of the 1080 by 1920 screen, so this ray runs down the same axis
  // as the viewport ray through (0.5, 0.5).
  lua_.Run(R"(hit, at = H.GetPositionbyScreenPointPosition(cam, engine.Vector2(540, 960), 100))");
  EXPECT_EQ(lua_.Str("hit"), "true");
  EXPECT_EQ(lua_.Str("at.z"), "-3.5");
  EXPECT_TRUE(log_->Contains("Hit: Wall"));
  // Two boxes now stand in front of Ground, yet the answer is the same as before, since neither is
  // on layer 10.
  EXPECT_EQ(lua_.Str("select(2, H.GetPositionbyViewportPosition(cam, engine.Vector3(0.5, 0.5, 0), 100)).z"), "-0.5");

  lua_.Run(R"(hit, at = H.GetPositionbyScreenPointPosition(cam, engine.Vector2(0, 0), 100))");
  EXPECT_EQ(lua_.Str("hit"), "false");
  // A miss still returns a point, the zero vector, so callers must test the flag and not the
  // point.
  EXPECT_EQ(lua_.Str("at == engine.Vector3(0, 0, 0)"), "true");
  EXPECT_NE(lua_.ErrorOf("H.GetPositionbyScreenPointPosition(nil, engine.Vector2(0, 0), 1)").find("camera is nil"),
            std::string::npos);
}

TEST_F(EngineHelperObjectsTest, AnglesRotationsAndDistances) {
  // Angles are signed, with counterclockwise positive: (0, 1) lies at 90 degrees and (1, 1) at 45,
  // which gives -45. Opposite vectors give 180 rather than -180, and the lengths of the vectors do
  // not matter.
  struct Case {
    const char* from;
    const char* to;
    float degrees;
  } angles[] = {
      {"1, 0", "0, 1", 90},  {"1, 0", "0, -1", -90}, {"0, 1", "1, 1", -45},
      {"1, 0", "-1, 0", 180}, {"1, 1", "1, 1", 0},    {"-1, -1", "1, -1", 90},
  };
  for (const Case& c : angles) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const std::string call = std::string("Common.Utils.EngineHelper.GetAngle(engine.Vector2(") + c.from +
                             "), engine.Vector2(" + c.to + "))";
    EXPECT_NEAR(std::stof(lua_.Str(call)), c.degrees, 1e-3f);
  }

  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({0, 5, 0});
  GameObject* child = Child(parent, "Child", 0);
  child->transform()->SetLocalPosition({1, -2, 0});  // world (1, 3, 0)
  // The direction is taken from the world position: (1, 3, 7) minus (1, 3, 0) is straight along
  // +z. From the local position it would be (0, 5, 7), tilted upwards.
  lua_.Run(R"(H = Common.Utils.EngineHelper
              child = engine.GameObject.Find("Child")
              H.RotateTowards(child.transform, engine.Vector3(1, 3, 7)))");
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->forward(), {0, 0, 1}));
  lua_.Run("H.RotateTowardsLocal(child.transform, engine.Vector3(1, -2, -3))");
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->forward(), {0, 0, -1})) << "from the local position (1, -2, 0)";
  lua_.Run("H.SetLocalRotation(child.transform, 0, 90, 0)");
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->forward(), {1, 0, 0}));
  // World heights 3 and 5 are 2 apart; the local heights, -2 and 5, would give 7.
  lua_.Run(R"(dy = H.CalculateDistanceY(child, engine.GameObject.Find("Parent")))");
  EXPECT_EQ(lua_.Str("dy"), "2.0");
  EXPECT_EQ(lua_.Str("H.GetLength(engine.Vector3(1, 2, 3), engine.Vector3(4, 6, 3))"), "5.0");
  // The step of 5 is longer than the distance of 2, so the result stops at the target instead of
  // passing it.
  EXPECT_EQ(lua_.Str("H.MoveTowards(engine.Vector3(0, 0, 0), engine.Vector3(0, 0, 2), 5).z"), "2.0");
  EXPECT_NE(lua_.ErrorOf("H.RotateTowards(nil, engine.Vector3(0, 0, 1))").find("transform is nil"), std::string::npos);
}

TEST_F(EngineHelperObjectsTest, View2LocalFindsTheViewportPointInTheRectanglesPlane) {
  lua_.Run("H = Common.Utils.EngineHelper");
  GameObject* panel = GameObject::Create("Panel", true);
  panel->transform()->SetPosition({1, 0, 0});
  // The inner function turns the flag into text because table.concat takes strings and numbers but
  // no booleans. The two %s are the viewport point and the camera expression.
  const char* call = "table.concat({(function(ok, p) return tostring(ok), p.x, p.y end)("
                     "H.View2Local(engine.GameObject.Find('Panel').transform, engine.Vector2(%s), %s))}, ' ')";
  auto view2local = [&](const char* viewport, const char* cam) {
    char code[512];
    std::snprintf(code, sizeof code, call, viewport, cam);
    return lua_.Str(code);
  };
  EXPECT_EQ(view2local("0.5, 0.5", "nil"), "false 0.0 0.0") << "no main camera";

  GameObject* eye = GameObject::Create("Eye");
  eye->SetTag(engine::Camera::kMainCameraTag);
  eye->transform()->SetPosition({0, 0, -10});
  const engine::Camera* cam = eye->AddComponent<engine::Camera>();
  lua_.Run("cam = engine.GameObject.Find('Eye'):GetComponent('Camera')");
  // The middle ray meets the panel's plane at the world origin, which is one unit left of the
  // panel at x 1.
  EXPECT_EQ(view2local("0.5, 0.5", "cam"), "true -1.0 0.0");
  // Depth 10 from z -10 lands on the panel's plane at z 0, so this is the expected world point;
  // taking off the panel's x of 1 makes it local.
  const Vector3 seen = cam->ViewportToWorldPoint({0.75f, 0.25f, 10});
  lua_.Run("ok, at = H.View2Local(engine.GameObject.Find('Panel').transform, engine.Vector2(0.75, 0.25), cam)");
  EXPECT_EQ(lua_.Str("ok"), "true");
  EXPECT_NEAR(std::stof(lua_.Str("at.x")), seen.x - 1, 1e-3f);
  EXPECT_NEAR(std::stof(lua_.Str("at.y")), seen.y, 1e-3f);
  // Half of 1080 by 1920 is (540, 960), less the panel's x of 1. The tagged camera must exist by
  // now: the same call failed before it was created.
  EXPECT_EQ(view2local("0.5, 0.5", "nil"), "true 539.0 960.0") << "the screen overlay: world units are pixels";

  // The panel's plane becomes x = 1 while the middle ray runs along x = 0, so they are parallel
  // and there is no point to return.
  panel->transform()->SetEulerAngles({0, 90, 0});  // edge on to the line of sight
  EXPECT_EQ(view2local("0.5, 0.5", "cam"), "false 0.0 0.0");
  EXPECT_EQ(lua_.Str("(H.View2Local(nil, engine.Vector2(0.5, 0.5), cam))"), "false");
}

}  // namespace
