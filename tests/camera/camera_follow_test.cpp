// CameraFollow frame by frame: the capture, pinch and wheel zoom, the limit rebound, orthographic
// mode, the orbit, keep focus against real colliders, the entity's heading, SetDistance and the
// interface block, with input fed through the engine's input state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/camera/interface_button.h"
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "presentation/canvas_3d.h"
#include "tests/engine/math/rotation_matchers.h"
#include "tests/support/engine_fixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Game::Camera::CameraFollow;

namespace {

constexpr float kDt = 1.0f / 60;

using mathtest::Near;

// Angles compared on the circle: 359.9999 is 0.
float AngleGap(float a, float b) { return std::fabs(engine::Mathf::DeltaAngle(a, b)); }

// An entity at the origin and a rig 20 units behind it (at (0, 0, -20)) carrying a perspective
// camera and the follow camera.
class CameraFollowTest : public testsupport::EngineTest {
 protected:
  CameraFollowTest() {
    entity_ = GameObject::Create("Entity");
    rig_ = GameObject::Create("Rig");
    rig_->transform()->SetPosition({0, 0, -20});
    camera_ = rig_->AddComponent<engine::Camera>();
    follow_ = rig_->AddComponent<CameraFollow>();
    follow_->SetEntity(entity_);
    Frame();
  }

  void Frame(int frames = 1) { Step(frames, kDt); }
  engine::InputFeed& feed() { return engine_->input().feed(); }
  engine::Transform& rig() const { return *rig_->transform(); }
  float Distance() const { return (entity_->transform()->position() - rig().position()).Magnitude(); }
  // Places the camera at `distance` (in the limits: nothing springs) and records every distance the
  // player's zoom produces.
  void ResetDistance(float distance) {
    reported_.clear();
    follow_->SetDistance(distance, [this](float d) { reported_.push_back(d); });
  }

  GameObject* entity_ = nullptr;
  GameObject* rig_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CameraFollow* follow_ = nullptr;
  std::vector<float> reported_;
};

TEST_F(CameraFollowTest, StartCapturesTheOffsetAndTheCameraLooksAtTheEntity) {
  EXPECT_TRUE(Near({0, 0, 20}, follow_->Offset()));
  EXPECT_TRUE(Near({0, 0, 20}, follow_->originOffset()));
  EXPECT_FLOAT_EQ(20, follow_->distance());
  EXPECT_EQ(CameraFollow::TAG_CAMERA_ENTITY, entity_->tag());
  // The camera follows the entity at that offset, looking at it.
  entity_->transform()->SetPosition({5, 1, 3});
  Frame();
  EXPECT_TRUE(Near({5, 1, -17}, rig().position()));
  EXPECT_TRUE(Near({0, 0, 1}, rig().forward()));
}

TEST_F(CameraFollowTest, SettingTheEntityMovesTheTagAndCapturesAgain) {
  GameObject* next = GameObject::Create("Next");
  next->transform()->SetPosition({0, 0, 10});
  follow_->SetEntity(next);
  EXPECT_EQ("Untagged", entity_->tag());
  EXPECT_EQ(CameraFollow::TAG_CAMERA_ENTITY, next->tag());
  EXPECT_TRUE(Near({0, 0, 30}, follow_->Offset()));
  EXPECT_FLOAT_EQ(30, follow_->distance());
}

TEST_F(CameraFollowTest, WithoutAnEntityTheCameraStaysAndZoomStillChangesTheOffset) {
  follow_->SetEntity(nullptr);
  EXPECT_TRUE(log_->Contains("camera follow entity is null"));
  EXPECT_EQ("Untagged", entity_->tag());
  entity_->transform()->SetPosition({5, 0, 0});
  feed().Scroll(1);
  Frame();
  EXPECT_TRUE(Near({0, 0, -20}, rig().position()));
  EXPECT_TRUE(Near({0, 0, 21}, follow_->Offset()));
}

// After every late step the entity faces the camera's heading and the camera has no roll, also when
// smoothing starts from a rolled camera.
TEST_F(CameraFollowTest, TheEntityTakesTheCamerasYawAndTheCameraNoRoll) {
  struct Case {
    const char* name;
    Vector3 rigPosition;
    Vector3 rigEuler;
    bool lerp;
  };
  const Case cases[] = {
      {"behind", {0, 0, -20}, {0, 0, 0}, false},
      {"above, to the side", {15, 10, 5}, {0, 0, 0}, false},
      {"rolled, smoothing", {-12, 6, -9}, {10, 40, 35}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig().SetPosition(c.rigPosition);
    rig().SetEulerAngles(c.rigEuler);
    follow_->m_EnableLerp = c.lerp;
    follow_->StartFollow();
    Frame();
    const Vector3 rigEuler = rig().eulerAngles();
    const Vector3 entityEuler = entity_->transform()->eulerAngles();
    EXPECT_LT(AngleGap(rigEuler.z, 0), 1e-3f);
    EXPECT_LT(AngleGap(entityEuler.x, 0), 1e-3f);
    EXPECT_LT(AngleGap(entityEuler.y, rigEuler.y), 1e-3f);
    EXPECT_LT(AngleGap(entityEuler.z, 0), 1e-3f);
  }
}

// The engine draws nothing, so a mesh renderer is any component of that name: the follow camera
// only switches it.
class MeshRenderer : public engine::Component {
  ENGINE_COMPONENT("MeshRenderer")
};

TEST_F(CameraFollowTest, TheEntityKeepsItsTurnWithoutKeepDirOrInEditMode) {
  auto* mesh = entity_->AddComponent<MeshRenderer>();
  follow_->StartFollow();
  EXPECT_FALSE(mesh->enabled());  // an invisible marker in the game
  rig().SetPosition({15, 0, 0});
  follow_->m_KeepDir = false;
  follow_->StartFollow();
  Frame();
  EXPECT_LT(AngleGap(entity_->transform()->eulerAngles().y, 0), 1e-3f);

  // Edit mode: the hand-placed camera defines the offset, so it stays where it was put.
  follow_->m_KeepDir = true;
  follow_->SetEditMode(true);
  EXPECT_TRUE(mesh->enabled());
  rig().SetPosition({0, 6, -12});
  Frame();
  EXPECT_TRUE(Near({0, 6, -12}, rig().position()));
  EXPECT_LT(AngleGap(entity_->transform()->eulerAngles().y, 0), 1e-3f);
}

// Two fingers 200 px apart spread to 240 (the first moving frame only records), then to 280 (zoom in
// by 40 px / dpi × 30), then close back to 240 (zoom out by as much). A 0 dpi screen uses 160.
TEST_F(CameraFollowTest, PinchZoomsByTheChangeInSpreadPerInch) {
  for (float dpi : {326.0f, 0.0f}) {
    SCOPED_TRACE(dpi);
    engine_->screen().dpi = dpi;
    ResetDistance(20);
    const float step = 40 / (dpi > 0 ? dpi : Game::Camera::kFallbackDpi) * 30;
    feed().BeginTouch(0, {440, 960});
    feed().BeginTouch(1, {640, 960});
    Frame();
    feed().MoveTouch(0, {420, 960});
    feed().MoveTouch(1, {660, 960});
    Frame();
    EXPECT_FLOAT_EQ(20, Distance());
    feed().MoveTouch(0, {400, 960});
    feed().MoveTouch(1, {680, 960});
    Frame();
    EXPECT_NEAR(20 - step, Distance(), 1e-4f);
    feed().MoveTouch(0, {420, 960});
    feed().MoveTouch(1, {660, 960});
    Frame();
    EXPECT_NEAR(20, Distance(), 1e-4f);
    EXPECT_EQ(2u, reported_.size());
    // Lifting a finger ends the pinch: a new one starts by recording again, without a jump.
    feed().EndTouch(1);
    Frame(2);
    feed().BeginTouch(1, {900, 960});
    Frame();
    feed().MoveTouch(0, {400, 960});
    feed().MoveTouch(1, {920, 960});
    Frame();
    EXPECT_NEAR(20, Distance(), 1e-4f);
    feed().EndTouch(0);
    feed().EndTouch(1);
    Frame(2);
  }
}

// The wheel axis is notches × 0.1; forward moves the camera away by 10 units per axis unit, and no
// turn brings the distance below 0.1.
TEST_F(CameraFollowTest, WheelZoomsAndNeverBelowATenth) {
  struct Case {
    float notches;
    float reported;
  };
  for (const Case& c : {Case{1, 21}, Case{-1.5f, 18.5f}, Case{-30, 0.1f}}) {
    SCOPED_TRACE(c.notches);
    ResetDistance(20);
    feed().Scroll(c.notches);
    Frame();
    ASSERT_EQ(1u, reported_.size());
    EXPECT_NEAR(c.reported, reported_[0], 1e-5f);
  }
}

// A distance past a limit is pulled to within m_fadeLimit of it and springs the rest of the way
// (smooth time 0.3 s at three times the frame time) without passing the limit; a fadeLimit of 0
// clamps at once. The first placement already takes one spring step: 45 becomes 40.9555, not 41.
TEST_F(CameraFollowTest, DistancePastALimitSpringsBack) {
  struct Case {
    float fadeLimit;
    float set;
    float firstPlacement;
    float limit;
  };
  const Case cases[] = {
      {1, 45, 40.95554f, 40},
      {1, 5, 9.04446f, 10},
      {0, 45, 40, 40},
      {0, 5, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fadeLimit << ", set " << c.set);
    follow_->m_fadeLimit = c.fadeLimit;
    follow_->scaleVelocity = 0;
    follow_->SetDistance(c.set, nullptr);
    EXPECT_NEAR(c.firstPlacement, Distance(), 1e-3f);
    float previous = Distance();
    for (int i = 0; i < 60; ++i) {
      Frame();
      EXPECT_LE(std::fabs(Distance() - c.limit), std::fabs(previous - c.limit) + 1e-5f) << "frame " << i;
      // never crosses the limit: the spring does not overshoot
      EXPECT_GE((Distance() - c.limit) * (c.set - c.limit), -1e-4f) << "frame " << i;
      previous = Distance();
    }
    EXPECT_NEAR(c.limit, Distance(), 1e-3f);
  }
}

// An orthographic camera stands OrthOffset (20) further back: the distance is held in 30..60 and the
// orthographic size is the distance minus 20.
TEST_F(CameraFollowTest, OrthographicCameraHoldsTheShiftedLimitsAndSetsItsSize) {
  camera_->SetOrthographic(true);
  struct Case {
    float set;
    float held;
  };
  for (const Case& c : {Case{45, 45}, Case{70, 60}, Case{20, 30}}) {
    SCOPED_TRACE(c.set);
    follow_->SetDistance(c.set, nullptr);
    Frame(90);
    EXPECT_NEAR(c.held, Distance(), 1e-3f);
    EXPECT_NEAR(c.held - 20, camera_->orthographicSize(), 1e-3f);
  }
}

// Orbit on the secondary button: "Mouse X" turns the yaw (unbounded), "Mouse Y" the pitch, held in
// [yMinLimit, yMaxLimit]. The axes are pixels × 0.1, so 9 px at 10 degrees per unit is 9 degrees.
TEST_F(CameraFollowTest, OrbitTurnsTheOffsetAndHoldsThePitch) {
  follow_->m_EnableRotate = true;
  feed().MoveMouse({500, 500});
  Frame();
  feed().MoveMouse({600, 500});  // not held: nothing turns
  Frame();
  EXPECT_TRUE(Near({0, 0, -20}, rig().position()));

  feed().MouseDown(1);
  feed().MoveMouse({690, 500});
  Frame();
  EXPECT_FLOAT_EQ(90, follow_->rotated().x);
  EXPECT_TRUE(Near({-20, 0, 0}, rig().position()));  // +z turned 90° about up is +x

  feed().MoveMouse({690, 2500});
  Frame();
  EXPECT_FLOAT_EQ(80, follow_->rotated().y);
  feed().MoveMouse({690, -2500});
  Frame();
  EXPECT_FLOAT_EQ(-20, follow_->rotated().y);
  feed().MoveMouse({1050, -2500});
  Frame();
  EXPECT_FLOAT_EQ(450, follow_->rotated().x);
}

TEST(CameraFollowClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {30, -20, 80, 30}, {100, -20, 80, 80}, {-30, -20, 80, -20},
      {-370, -360, 360, -10}, {400, -360, 360, 40}, {-300, -360, 360, -300},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.expected, CameraFollow::ClampAngle(c.angle, c.min, c.max)) << c.angle;
  }
}

// Keep focus: the entity (a sphere collider) is seen through a wall 10 units in front of the camera.
// The candidates climb from the base position (0, 0, -20) to 20 above it along the arc; a wall up to
// y = 3 hides the entity from the two lowest, so the camera takes the half-way one. A wall hiding it
// from all leaves the base position, and a wall on the ignore-raycast layer hides nothing.
TEST_F(CameraFollowTest, KeepFocusClimbsToTheFirstCandidateThatSeesTheEntity) {
  entity_->AddComponent<engine::SphereCollider>()->SetRadius(1);
  follow_->m_KeepFocus = true;
  // Half way along the arc from (0, 0, -20) to (0, 20, -20): 22.5° up, length (20 + 28.284) / 2.
  const float halfLength = (20 + std::sqrt(800.0f)) / 2;
  const Vector3 halfWay{0, halfLength * std::sin(engine::Mathf::PI / 8), -halfLength * std::cos(engine::Mathf::PI / 8)};
  struct Case {
    const char* name;
    float wallTop;
    int wallLayer;
    Vector3 expected;
    bool lastHitIsEntity;
  };
  const Case cases[] = {
      {"low wall", 3, 0, halfWay, true},
      {"wall hiding every candidate", 50, 0, {0, 0, -20}, false},
      {"wall on the ignore-raycast layer", 50, engine::kIgnoreRaycastLayer, {0, 0, -20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(c.wallLayer);
    wall->transform()->SetPosition({0, (c.wallTop - 5) / 2, -10});
    wall->AddComponent<engine::BoxCollider>()->SetSize({20, c.wallTop + 5, 1});
    Frame();
    EXPECT_TRUE(Near(c.expected, rig().position()));
    ASSERT_NE(nullptr, follow_->lastHit().gameObject());
    EXPECT_EQ(c.lastHitIsEntity, follow_->lastHit().gameObject() == entity_);
    engine::Destroy(wall);
    Frame();
  }
}

// SetDistance places the camera at once, logs the distance it set, and keeps the callback when none
// is given; it never calls the callback itself.
TEST_F(CameraFollowTest, SetDistanceLogsPlacesAndKeepsTheCallback) {
  ResetDistance(25);
  EXPECT_TRUE(Near({0, 0, -25}, rig().position()));
  EXPECT_TRUE(log_->Contains("dis->25"));

  follow_->SetDistance(0, nullptr);
  const auto lines = log_->Messages(engine::LogKind::Log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("dis->0.1", lines.back());
  EXPECT_TRUE(reported_.empty());

  follow_->SetDistance(20, nullptr);
  feed().Scroll(1);
  Frame();
  ASSERT_EQ(1u, reported_.size());
  EXPECT_NEAR(21, reported_[0], 1e-5f);
}

// The entity moves first, then the camera: while a drag's glide moves the entity, the camera stands at
// the entity minus the offset at the end of every frame.
TEST_F(CameraFollowTest, TheCameraFollowsCameraMovesEntityInTheSameFrame) {
  follow_->SetEnabled(false);
  GameObject* rig = GameObject::Create("DragRig");
  rig->transform()->SetPosition({0, 10, -20});
  rig->AddComponent<Game::Camera::CameraMove>()->SetEntity(entity_);
  auto* follow = rig->AddComponent<CameraFollow>();
  follow->SetEntity(entity_);
  Frame();
  feed().BeginTouch(0, {500, 500});
  Frame();
  feed().MoveTouch(0, {700, 500});
  Frame();
  feed().EndTouch(0);
  for (int i = 0; i < 10; ++i) {
    const Vector3 before = entity_->transform()->position();
    Frame();
    EXPECT_GT(Vector3::Distance(before, entity_->transform()->position()), 1e-4f) << "frame " << i;
    EXPECT_TRUE(Near(entity_->transform()->position() - follow->Offset(), rig->transform()->position()))
        << "frame " << i;
  }
}

// After every placement the entity's Canvas3D orders its panels for the camera; a new entity brings
// its own canvas.
TEST_F(CameraFollowTest, PlacementOrdersTheEntitysCanvasPanels) {
  rig_->SetTag(engine::Camera::kMainCameraTag);
  auto addCanvas = [](GameObject* owner) {
    GameObject* canvas = GameObject::Create("Canvas3D");
    canvas->transform()->SetParent(owner->transform(), false);
    for (auto [name, z] : {std::pair{"Near", -1.0f}, std::pair{"Far", 1.0f}}) {
      GameObject* panel = GameObject::Create(name);
      panel->transform()->SetParent(canvas->transform(), false);
      panel->transform()->SetLocalPosition({0, 0, z});
    }
    canvas->AddComponent<Game::UI::Canvas3D>()->RefreshPosition();
    return canvas->transform();
  };
  const engine::Transform* first = addCanvas(entity_);
  GameObject* next = GameObject::Create("Next");
  const engine::Transform* second = addCanvas(next);
  follow_->SetEntity(entity_);
  Frame();
  EXPECT_EQ("Far", first->GetChild(0)->gameObject()->name());
  follow_->SetEntity(next);
  Frame();
  EXPECT_EQ("Far", second->GetChild(0)->gameObject()->name());
}

// The interface block: an event system and a 400 × 400 button at the lower left of the screen. A wheel
// turn or a moving first finger over it, while the selected object is on the interface layer, neither
// zooms nor orbits; frames without either are not blocked, so the orbit always works.
class CameraFollowInterfaceTest : public CameraFollowTest {
 protected:
  CameraFollowInterfaceTest() {
    const cameratest::InterfaceButton made = cameratest::MakeInterfaceButton();
    made.canvas->SetLayer(Game::Camera::kInterfaceLayer);
    button_ = made.button;
    Frame();
  }
  // Presses and releases the primary mouse button at `at`, leaving the pointer there.
  void ClickMouse(Vector2 at) {
    feed().MoveMouse(at);
    feed().MouseDown(0);
    Frame();
    feed().MouseUp(0);
    Frame();
  }
  GameObject* button_ = nullptr;
};

TEST_F(CameraFollowInterfaceTest, WheelOverASelectedInterfaceObjectDoesNotZoom) {
  struct Case {
    const char* name;
    int buttonLayer;
    Vector2 pointer;
    bool zooms;
  };
  const Case cases[] = {
      {"over, selected on layer 5", Game::Camera::kInterfaceLayer, {100, 100}, false},
      {"over, selected on layer 0", 0, {100, 100}, true},
      {"beside the button", Game::Camera::kInterfaceLayer, {700, 700}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button_->SetLayer(c.buttonLayer);
    ClickMouse({100, 100});  // selects the button
    ASSERT_EQ(button_, engine::EventSystem::current()->currentSelectedGameObject());
    feed().MoveMouse(c.pointer);
    Frame();
    ResetDistance(20);
    feed().Scroll(1);
    Frame();
    EXPECT_EQ(c.zooms, !reported_.empty());
  }
}

TEST_F(CameraFollowInterfaceTest, PinchOverASelectedInterfaceObjectDoesNotZoom) {
  button_->SetLayer(Game::Camera::kInterfaceLayer);
  feed().MoveMouse({700, 700});  // the mouse is beside the button: the fingers are asked about
  ResetDistance(20);
  feed().BeginTouch(0, {100, 100});
  feed().BeginTouch(1, {300, 100});
  Frame();
  ASSERT_EQ(button_, engine::EventSystem::current()->currentSelectedGameObject());
  for (float spread : {10.0f, 20.0f, 30.0f}) {
    feed().MoveTouch(0, {100 - spread, 100});
    feed().MoveTouch(1, {300 + spread, 100});
    Frame();
  }
  EXPECT_TRUE(reported_.empty());
  EXPECT_NEAR(20, Distance(), 1e-4f);
}

TEST_F(CameraFollowInterfaceTest, OrbitIsNotBlockedOverTheInterface) {
  button_->SetLayer(Game::Camera::kInterfaceLayer);
  follow_->m_EnableRotate = true;
  ClickMouse({100, 100});
  feed().MouseDown(1);
  feed().MoveMouse({190, 100});
  Frame();
  EXPECT_FLOAT_EQ(90, follow_->rotated().x);
}

}  // namespace
