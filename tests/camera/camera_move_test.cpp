// CameraMove frame by frame: drags, keys, the glide, the area clamp, the follower and the interface
// block, with input fed through the engine's input state.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/camera/interface_button.h"
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/widgets.h"
#include "tests/engine/math/rotation_matchers.h"
#include "tests/support/engine_fixture.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using Game::Camera::CameraMove;

namespace {

constexpr float kDt = 0.02f;
constexpr float kDpi = 100;
constexpr float kEntityHeight = 3;

using mathtest::Near;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A rig with CameraMove (and no CameraFollow, so it glides from its own LateUpdate), an entity at
// height 3 and a 40 × 40 movement area around the origin; the screen has 100 dpi.
class CameraMoveTest : public testsupport::EngineTest {
 protected:
  CameraMoveTest() {
    engine_->screen().dpi = kDpi;
    area_ = GameObject::Create("Area")->AddComponent<engine::BoxCollider>();
    area_->SetSize({40, 2, 40});
    StartFreshRig("Rig");
  }

  // A new entity at (0, 3, 0) and a new rig moving it; the previous rig is switched off.
  void StartFreshRig(const std::string& name) {
    if (move_ != nullptr) move_->SetEnabled(false);
    entity_ = GameObject::Create("Entity");
    entity_->transform()->SetPosition({0, kEntityHeight, 0});
    move_ = GameObject::Create(name)->AddComponent<CameraMove>();
    move_->SetEntity(entity_);
    move_->SetMoveBoxCollider(area_);
  }

  engine::InputFeed& feed() { return engine_->input().feed(); }
  Vector3 EntityAt() const { return entity_->transform()->position(); }

  // Puts finger 0 down at `at` and steps the frame it begins in.
  void PressFinger(Vector2 at = {500, 500}) {
    feed().BeginTouch(0, at);
    Step(1, kDt);
  }
  // Moves finger 0 to `to` and steps a frame.
  void DragTo(Vector2 to) {
    feed().MoveTouch(0, to);
    Step(1, kDt);
  }
  // One-frame fling: press, move by `pixels`, lift; returns the entity's position after the drag frame.
  Vector3 Fling(Vector2 pixels) {
    PressFinger({500, 500});
    DragTo(Vector2{500, 500} + pixels);
    const Vector3 after_drag = EntityAt();
    feed().EndTouch(0);
    return after_drag;
  }

  engine::BoxCollider* area_ = nullptr;
  GameObject* entity_ = nullptr;
  CameraMove* move_ = nullptr;
};

TEST_F(CameraMoveTest, TouchDragMovesFiveUnitsPerInchAlongTheEntitysOwnAxes) {
  struct Case {
    const char* name;
    float yaw;
    Vector2 finger;  // pixels moved in one frame
    Vector3 expected;
  };
  // The scene moves with the finger: a finger moving right or up moves the entity left or back.
  const Case cases[] = {
      {"right one inch", 0, {100, 0}, {-5, kEntityHeight, 0}},
      {"up two inches", 0, {0, 200}, {0, kEntityHeight, -10}},
      {"both, entity turned 90 degrees", 90, {100, 200}, {-10, kEntityHeight, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFreshRig(c.name);
    entity_->transform()->SetEulerAngles({0, c.yaw, 0});
    PressFinger({500, 500});
    EXPECT_TRUE(Near({0, kEntityHeight, 0}, EntityAt())) << "a touch that only began moves nothing";
    DragTo(Vector2{500, 500} + c.finger);
    EXPECT_TRUE(Near(c.expected, EntityAt()));
    EXPECT_TRUE(move_->isDraging());
    // The glide velocity is the frame's offset over the frame time, in the drag's own terms.
    EXPECT_TRUE(Near({c.finger.x / kDpi * 5 / kDt, 0, c.finger.y / kDpi * 5 / kDt}, move_->velocity(), 0.05f));
    feed().CancelTouch(0);
    Step(1, kDt);
  }
}

TEST_F(CameraMoveTest, MouseDragMovesAxisOverDpiTimesAHundredWhileATouchRests) {
  feed().MoveMouse({100, 100});
  PressFinger();  // the mouse is consulted only while a touch is down
  feed().MouseDown(0);
  feed().MoveMouse({150, 80});  // Mouse X = 5, Mouse Y = -2
  Step(1, kDt);
  EXPECT_TRUE(Near({-5.0f / kDpi * 100, kEntityHeight, 2.0f / kDpi * 100}, EntityAt()));
  EXPECT_TRUE(move_->isDraging());

  const float drag_velocity_x = move_->velocity().x;
  EXPECT_NEAR(5 / kDt, drag_velocity_x, 0.01f);

  // The secondary button held too: no mouse drag, so the last drag glides on instead.
  feed().MouseDown(1);
  feed().MoveMouse({250, 80});
  Step(1, kDt);
  EXPECT_FALSE(move_->isDraging());
  EXPECT_NEAR(drag_velocity_x * std::pow(0.1f, kDt), move_->velocity().x, 0.01f);

  // A second finger down: no mouse drag either.
  feed().MouseUp(1);
  feed().BeginTouch(1, {900, 900});
  feed().MoveMouse({350, 80});
  Step(1, kDt);
  EXPECT_FALSE(move_->isDraging());
}

TEST_F(CameraMoveTest, KeysMoveTenUnitsPerSecondEachGroupOnItsOwn) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    Vector3 expected;  // after one second
  };
  const Case cases[] = {
      {"W forward", {KeyCode::W}, {0, kEntityHeight, 10}},
      {"DownArrow back", {KeyCode::DownArrow}, {0, kEntityHeight, -10}},
      {"A left", {KeyCode::A}, {-10, kEntityHeight, 0}},
      {"RightArrow right", {KeyCode::RightArrow}, {10, kEntityHeight, 0}},
      {"W and D together", {KeyCode::W, KeyCode::D}, {10, kEntityHeight, 10}},
      {"W and UpArrow count once", {KeyCode::W, KeyCode::UpArrow}, {0, kEntityHeight, 10}},
  };
  // Two fingers resting: the touch step and the mouse step both decline, so the key step runs.
  feed().BeginTouch(0, {100, 100});
  feed().BeginTouch(1, {900, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity_->transform()->SetPosition({0, kEntityHeight, 0});
    for (KeyCode key : c.keys) feed().KeyDown(key);
    Step(50, kDt);
    for (KeyCode key : c.keys) feed().KeyUp(key);
    Step(1, kDt);  // the release lands at this frame's start: nothing moves
    EXPECT_TRUE(Near(c.expected, EntityAt()));
    EXPECT_TRUE(Near({}, move_->velocity())) << "key moves leave the glide velocity alone";
  }
}

TEST_F(CameraMoveTest, KeysDoNothingWithoutATouch) {
  feed().KeyDown(KeyCode::W);
  Step(10, kDt);
  EXPECT_TRUE(Near({0, kEntityHeight, 0}, EntityAt()));
}

TEST_F(CameraMoveTest, GlideFallsToTheInertiaFractionAfterOneSecond) {
  const Vector3 after_drag = Fling({10, 0});  // velocity 25 units/s along the drag's x
  const float v0 = move_->velocity().x;
  ASSERT_NEAR(25, v0, 0.01f);
  Step(50, kDt);  // the ended frame and the frames without a touch all glide
  EXPECT_NEAR(0.1f * v0, move_->velocity().x, 0.01f);

  // Each frame moves by the decayed velocity × dt, away from the drag (the entity goes left).
  const float q = std::pow(0.1f, kDt);
  const float glide = v0 * kDt * q * (1 - std::pow(q, 50.0f)) / (1 - q);
  EXPECT_TRUE(Near(after_drag - Vector3(glide, 0, 0), EntityAt(), 0.01f));
}

TEST_F(CameraMoveTest, WithAFollowCameraOnTheRigTheGlideStillRunsOncePerFrame) {
  move_->SetEnabled(false);
  GameObject* rig = GameObject::Create("FollowRig");
  rig->transform()->SetPosition({0, kEntityHeight, -20});  // level behind the entity: heading 0
  rig->AddComponent<engine::Camera>();
  rig->AddComponent<Game::Camera::CameraFollow>()->SetEntity(entity_);
  move_ = rig->AddComponent<CameraMove>();
  move_->SetEntity(entity_);
  move_->SetMoveBoxCollider(area_);

  Fling({10, 0});
  const float v0 = move_->velocity().x;
  Step(50, kDt);  // the follow camera runs the glide now
  EXPECT_NEAR(0.1f * v0, move_->velocity().x, 0.01f);
  EXPECT_LT(EntityAt().x, -1.5f) << "the entity glided";
  EXPECT_NEAR(EntityAt().x, rig->transform()->position().x, 1e-3f) << "and the camera followed it";
}

TEST_F(CameraMoveTest, AFingerHeldStillStopsTheGlideOnlyPastOneHundredMilliseconds) {
  PressFinger({500, 500});
  DragTo({520, 500});
  // 20 ms frames: still frames count 20, 40, ... ms; the glide goes on while the count is 100 or less.
  for (int still_frame = 1; still_frame <= 6; ++still_frame) {
    const Vector3 before = EntityAt();
    Step(1, kDt);
    EXPECT_LT(EntityAt().x, before.x) << "still frame " << still_frame << " glides";
    EXPECT_TRUE(move_->IsCameraMoving(1));
  }
  EXPECT_EQ(120, move_->pressTime());
  Step(1, kDt);
  EXPECT_TRUE(Near({}, move_->velocity()));
  const Vector3 held = EntityAt();
  feed().EndTouch(0);
  Step(5, kDt);
  EXPECT_TRUE(Near(held, EntityAt())) << "a stopped glide does not resume when the finger lifts";
}

TEST_F(CameraMoveTest, EntityStaysInsideTheAreasWorldRectangleAndKeepsItsHeight) {
  // The area's object is moved and scaled: the snapshot is its world box, x in [15, 25], z in [-5, 5].
  area_->transform()->SetPosition({20, 0, 0});
  area_->SetSize({5, 2, 5});
  area_->transform()->SetLocalScale({2, 1, 2});
  move_->SetMoveBoxCollider(area_);
  entity_->transform()->SetPosition({20, kEntityHeight, 0});
  PressFinger({500, 500});
  DragTo({100, 100});  // far down and to the left: the entity heads right and forward
  EXPECT_TRUE(Near({25, kEntityHeight, 5}, EntityAt()));
  feed().EndTouch(0);
  for (int frame = 0; frame < 30; ++frame) {
    Step(1, kDt);
    EXPECT_TRUE(Near({25, kEntityHeight, 5}, EntityAt())) << "glide frame " << frame;
  }
}

TEST_F(CameraMoveTest, WithoutAnAreaTheEntityPansFreelyAndOneWarningNamesTheRig) {
  move_->SetMoveBoxCollider(nullptr);
  PressFinger();
  DragTo({500 + 10 * kDpi, 500});  // 50 units: far past the unused 40 × 40 box
  DragTo({500 + 20 * kDpi, 500});
  EXPECT_TRUE(Near({-100, kEntityHeight, 0}, EntityAt()));
  std::vector<std::string> warnings = log_->Messages(engine::LogKind::Warning);
  ASSERT_EQ(1u, warnings.size());
  EXPECT_NE(std::string::npos, warnings[0].find("'Rig'")) << warnings[0];
}

TEST_F(CameraMoveTest, AFollowerOverridesDragsAndGlides) {
  GameObject* follower = GameObject::Create("Follower");
  follower->transform()->SetPosition({7, 1, -7});
  move_->SetFollower(follower);
  Fling({100, 100});
  EXPECT_TRUE(Near({7, 1, -7}, EntityAt())) << "the late step put the dragged entity back";
  follower->transform()->SetPosition({-2, 1, 4});
  Step(10, kDt);
  EXPECT_TRUE(Near({-2, 1, 4}, EntityAt()));

  move_->SetFollower(nullptr);  // without the follower the kept velocity glides again
  const Vector3 before = EntityAt();
  Step(1, kDt);
  EXPECT_LT(EntityAt().x, before.x);
}

TEST_F(CameraMoveTest, IsCameraMovingComparesEachVelocityComponentsMagnitude) {
  Fling({4, -10});  // velocity (10, 0, -25)
  const Vector3 v = move_->velocity();
  ASSERT_NEAR(-25, v.z, 0.01f);
  EXPECT_TRUE(move_->IsCameraMoving(std::fabs(v.z))) << "a component equal to the threshold counts";
  EXPECT_TRUE(move_->IsCameraMoving(20)) << "the negative z component counts by its magnitude";
  EXPECT_FALSE(move_->IsCameraMoving(std::fabs(v.z) + 0.01));
  Step(300, kDt);  // the glide decays
  EXPECT_FALSE(move_->IsCameraMoving(0.5));
}

TEST_F(CameraMoveTest, StoppedTimeAndAZeroDpiGiveNoNaN) {
  engine_->screen().dpi = 0;  // taken as 160 dpi
  PressFinger();
  DragTo({660, 500});  // one inch at 160 dpi
  EXPECT_TRUE(Near({-5, kEntityHeight, 0}, EntityAt()));
  const Vector3 velocity = move_->velocity();

  engine_->time().timeScale = 0;  // the scaled frame time is 0 from now on
  DragTo({820, 500});
  EXPECT_TRUE(Near({-10, kEntityHeight, 0}, EntityAt())) << "the finger's travel still moves the entity";
  EXPECT_TRUE(Near(velocity, move_->velocity())) << "the velocity is not recomputed from a zero frame time";
  feed().EndTouch(0);
  Step(3, kDt);
  feed().BeginTouch(0, {500, 500});
  Step(10, kDt);  // a resting finger counts no time
  EXPECT_EQ(0, move_->pressTime());
  EXPECT_TRUE(Finite(EntityAt()));
  EXPECT_TRUE(Finite(move_->velocity()));
  EXPECT_TRUE(Near({-10, kEntityHeight, 0}, EntityAt()));
}

// The interface block: a canvas tagged TAG_CANVAS_UI with a raycaster, an event system, and a
// 400 × 400 button at the lower left of the screen.
class CameraMoveInterfaceTest : public CameraMoveTest {
 protected:
  CameraMoveInterfaceTest() {
    const cameratest::InterfaceButton made = cameratest::MakeInterfaceButton();
    made.canvas->SetTag(CameraMove::TAG_CANVAS_UI);
    button_ = made.button;
    // A rig finds the canvas when it is created: make one now that the canvas exists.
    StartFreshRig("InterfaceRig");
  }
  GameObject* button_ = nullptr;
};

TEST_F(CameraMoveInterfaceTest, ADragOverAnInterfaceLayerObjectPansNothing) {
  struct Case {
    const char* name;
    int button_layer;
    bool clear_selection;  // leaves only the raycast of the canvas to find the button
    bool pans;
  };
  const Case cases[] = {
      {"selected on layer 5", Game::Camera::kInterfaceLayer, false, false},
      {"hit on layer 5, nothing selected", Game::Camera::kInterfaceLayer, true, false},
      {"on layer 0", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFreshRig(c.name);
    button_->SetLayer(c.button_layer);
    PressFinger({100, 100});
    if (c.clear_selection) engine::EventSystem::current()->SetSelectedGameObject(nullptr);
    DragTo({200, 100});
    EXPECT_EQ(c.pans, EntityAt().x < -0.5f) << "x = " << EntityAt().x;
    feed().EndTouch(0);
    Step(1, kDt);
  }
}

TEST_F(CameraMoveInterfaceTest, ADragBesideTheInterfacePans) {
  button_->SetLayer(Game::Camera::kInterfaceLayer);
  PressFinger({600, 600});
  DragTo({700, 600});
  EXPECT_TRUE(Near({-5, kEntityHeight, 0}, EntityAt()));
}

}  // namespace
