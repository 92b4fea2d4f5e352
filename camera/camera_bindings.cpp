// Script surface of the camera controls: Game.Camera.CameraMove, CameraShake, CameraFocus and
// CameraFollow, and the Game.UI.Canvas3D widget the follow camera keeps in order.
#include "camera/camera_bindings.h"

#include <stdexcept>

#include "camera/camera_focus.h"
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "camera/camera_shake.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/physics/primitive_colliders.h"
#include "presentation/canvas_3d.h"

namespace Common::Utils {

namespace {

// Scripts reach colliders as engine.Component (GetComponent("BoxCollider")), so the area is taken
// as a component and must be a box collider.
engine::BoxCollider* AsBoxCollider(engine::Component* component, const char* member) {
  // Null is a valid value here, meaning no movement area. It has to leave before the cast, whose
  // null result stands for a wrong type and leads to component->TypeName().
  if (component == nullptr) return nullptr;
  // The cast tests the run-time type, so another kind of collider gives null here even though it
  // is a proper engine::Component.
  auto* box = dynamic_cast<engine::BoxCollider*>(component);
  if (box == nullptr) {
    // The member name tells the script's author which of the two entry points, SetMoveBoxCollider
    // or m_Bounds, got the wrong component. The exception is thrown while the argument is still
    // being converted, before the camera is called, so the area set earlier stays in force.
    throw std::invalid_argument(std::string("Game.Camera.CameraMove.") + member + ": a BoxCollider expected, got " +
                                component->TypeName());
  }
  return box;
}

// The movement area can be set in two ways, both checked by AsBoxCollider. The method takes the
// collider's bounds at once, while the m_Bounds property goes to SetMoveBoxColliderField and its
// bounds wait for start, so a script that changes the area during play needs the method.
// m_Velocity and m_Draging are getters only: scripts can watch a drag or glide but not write to
// it.
void RegisterCameraMove(engine::lua::Registry& registry) {
  using Game::Camera::CameraMove;
  // Each Doc call describes the member added just before it, so a new member goes in together with
  // its own Doc and never between an existing pair. m_Bounds reads back as engine::Component*, the
  // type its setter takes, so a value read from one camera can be assigned to another.
  registry.Class<CameraMove>("Game.Camera.CameraMove")
      .Base<engine::Component>()
      .Property("Entity", &CameraMove::Entity, &CameraMove::SetEntity)
      .Doc("the scene object the drags, keys and glide move (engine.GameObject); nil: nothing moves")
      .Property("Follower", &CameraMove::Follower, &CameraMove::SetFollower)
      .Doc("when set, the entity takes this object's position every late step instead of gliding")
      .Method("LateUpdateMove", &CameraMove::LateUpdateMove)
      .Doc("the late move step: snap to the follower, or glide unless dragging; the follow camera calls it")
      .Method("IsCameraMoving", &CameraMove::IsCameraMoving)
      .Doc("true when a component of the glide velocity is at least threshold in absolute value (units/s)")
      .Method("SetMoveBoxCollider",
              [](CameraMove& move, engine::Component* bc) { move.SetMoveBoxCollider(AsBoxCollider(bc, "SetMoveBoxCollider")); })
      .Doc("makes the box collider the movement area and takes its world bounds now; nil: pan without limits")
      .Property("m_speed", &CameraMove::m_speed)
      .Doc("key moves in units per second; drags use 0.5× (per inch) and 10× (per mouse axis unit per inch), "
           "taken at start")
      .Property("m_inertia", &CameraMove::m_inertia)
      .Doc("fraction of the glide velocity left after one second")
      .Property("m_Bounds", [](const CameraMove& move) -> engine::Component* { return move.MoveBoxCollider(); },
                [](CameraMove& move, engine::Component* bc) { move.SetMoveBoxColliderField(AsBoxCollider(bc, "m_Bounds")); })
      .Doc("the movement area's box collider; its bounds are taken at start (SetMoveBoxCollider takes them at once)")
      .Getter("m_Velocity", &CameraMove::velocity)
      .Doc("the glide velocity in units per second (engine.Vector3; y is always 0)")
      .Getter("m_Draging", &CameraMove::isDraging)
      .Doc("whether the input of the last frame with a touch counted as a drag")
      .Constant("TAG_CANVAS_UI", std::string(CameraMove::TAG_CANVAS_UI))
      .Doc("the tag of the interface canvas object whose raycaster blocks drags over interface objects");
}

// By the formula in the Doc text, a duration of 0.5 lasts about 5 frames, and a magnitude of 2
// moves the object between 0.2 below its rest height (k = -2) and 0.3 above it (k = 3). The length
// is counted in frames, not seconds, so the same value passes twice as fast at 60 frames per
// second as at 30.
void RegisterCameraShake(engine::lua::Registry& registry) {
  using Game::Camera::CameraShake;
  // m_BisOnShake has no setter, so a script starts a shake through Shake and cannot start or end
  // one by writing the flag.
  registry.Class<CameraShake>("Game.Camera.CameraShake")
      .Base<engine::Component>()
      .Method("Shake", &CameraShake::Shake)
      .Doc("shakes the object for duration / 0.1 frames, each a random height rest + 0.05 × magnitude × k, "
           "k in -2..3")
      .Property("m_duration", &CameraShake::m_duration)
      .Doc("length of the shake in counter units (0.1 a frame)")
      .Property("m_Magnitude", &CameraShake::m_Magnitude)
      .Doc("amount per random step")
      .Getter("m_BisOnShake", &CameraShake::isShaking)
      .Doc("true while shaking");
}

// Both members are bound as plain fields: a script's write stores the number on that one camera
// and sets off nothing else.
void RegisterCameraFocus(engine::lua::Registry& registry) {
  using Game::Camera::CameraFocus;
  registry.Class<CameraFocus>("Game.Camera.CameraFocus")
      .Base<engine::Component>()
      .Property("m_cameraSize", &CameraFocus::m_cameraSize)
      .Doc("a per-instance value for scripts (default 80)")
      .Property("m_cameraMoveSpeed", &CameraFocus::m_cameraMoveSpeed)
      .Doc("a per-instance value for scripts (default 0.2)");
}


// The follow camera and the 3D interface canvas it keeps in order.
void RegisterCameraFollow(engine::lua::Registry& registry) {
  using Game::Camera::CameraFollow;
  // EditMode, Entity and Offset are bound through setters because writing them does more than
  // store a value, such as capturing the offsets again; binding the bare field would skip that
  // work. Members given as a single field pointer are just stored, for the camera to read later.
  // As the Doc texts define it, OrthOffset cancels out of an orthographic camera's limits: with
  // scaleMinLimit 5 and OrthOffset 10 the distance springs back to 15, and the orthographic size
  // is 15 - 10 = 5, the limit itself.
  registry.Class<CameraFollow>("Game.Camera.CameraFollow")
      .Base<engine::Component>()
      .Property("EditMode", &CameraFollow::EditMode, &CameraFollow::SetEditMode)
      .Doc("edit mode (off in the game): the entity's mesh shows, it is not turned, and the offsets are captured "
           "again every late step; set captures at once")
      .Property("Entity", &CameraFollow::Entity, &CameraFollow::SetEntity)
      .Doc("the object the camera follows (engine.GameObject); set moves the tag TAG_CAMERA_ENTITY to it and "
           "captures; nil stops following")
      .Property("ScaleEnabled", &CameraFollow::ScaleEnabled, &CameraFollow::SetScaleEnabled)
      .Doc("whether pinch and wheel zoom")
      .Property("Offset", &CameraFollow::Offset, &CameraFollow::SetOffset)
      .Doc("entity position minus the camera's desired position (engine.Vector3); set keeps the reference offset")
      .Method("StartFollow", &CameraFollow::StartFollow)
      .Doc("captures the offsets from where camera and entity stand now")
      .Method("SetDistance", &CameraFollow::SetDistance)
      .Doc("sets the camera distance (at least 0.1) and places the camera at once, logging dis->D; cb(distance), "
           "when given, is then called with each distance the player's zoom makes (nil keeps the earlier one)")
      .Property("m_moveSpeed", &CameraFollow::m_moveSpeed)
      .Doc("position smoothing rate with m_EnableLerp")
      .Property("m_KeepDir", &CameraFollow::m_KeepDir)
      .Doc("turn the entity to the camera's heading")
      .Property("m_KeepFocus", &CameraFollow::m_KeepFocus)
      .Doc("raise the camera until the entity is not hidden by scenery")
      .Property("m_EnableRotate", &CameraFollow::m_EnableRotate)
      .Doc("orbit while the secondary mouse button is held")
      .Property("m_EnableLerp", &CameraFollow::m_EnableLerp)
      .Doc("smooth the camera's rotation and position")
      .Property("m_AutoRotate", &CameraFollow::m_AutoRotate)
      .Doc("an extra smoothed turn towards the entity after placement (else the roll is removed)")
      .Property("m_RotateSpeed", &CameraFollow::m_RotateSpeed)
      .Doc("orbit degrees per mouse axis unit, and the rotation smoothing rate")
      .Property("scaleMinLimit", &CameraFollow::scaleMinLimit)
      .Doc("the least camera distance the rebound returns to (plus OrthOffset when orthographic)")
      .Property("scaleMaxLimit", &CameraFollow::scaleMaxLimit)
      .Doc("the greatest camera distance the rebound returns to (plus OrthOffset when orthographic)")
      .Property("m_fadeLimit", &CameraFollow::m_fadeLimit)
      .Doc("how far past a limit the distance may stay before springing back; 0 clamps at once")
      .Property("OrthOffset", &CameraFollow::OrthOffset)
      .Doc("pull-back of an orthographic camera: added to both limits; orthographic size = distance - OrthOffset")
      .Property("yMinLimit", &CameraFollow::yMinLimit)
      .Doc("least orbit pitch in degrees")
      .Property("yMaxLimit", &CameraFollow::yMaxLimit)
      .Doc("greatest orbit pitch in degrees")
      .Getter("m_distance", &CameraFollow::distance)
      .Doc("the camera-to-entity distance at the last capture")
      .Constant("TAG_CAMERA_ENTITY", std::string(CameraFollow::TAG_CAMERA_ENTITY))
      .Doc("the tag the entity carries; the keep-focus view check looks for it");

  using Game::UI::Canvas3D;
  // Sibling order decides what covers what, with later children drawn over earlier ones. Panels at
  // distances 4, 9 and 6 are therefore put in the order 9, 6, 4, and the nearest ends up on top. A
  // script that adds, removes or moves panels calls RefreshPosition afterwards so that they are
  // gathered again.
  registry.Class<Canvas3D>("Game.UI.Canvas3D")
      .Base<engine::Component>()
      .Method("UpdateSibling", &Canvas3D::UpdateSibling)
      .Doc("orders the panels (the object's children) farthest from the main camera first, so nearer ones draw on top")
      .Method("RefreshPosition", &Canvas3D::RefreshPosition)
      .Doc("gathers the panels and their places within the canvas again");
}
}  // namespace

// The only function here visible to other code; the helpers have internal linkage, so a new camera
// class reaches scripts only when its helper is called from this list. The four calls register
// five classes, because RegisterCameraFollow also adds Canvas3D. All five name engine::Component
// as their base, which this function does not register itself.
void RegisterCameraApi(engine::lua::Registry& registry) {
  RegisterCameraMove(registry);
  RegisterCameraShake(registry);
  RegisterCameraFocus(registry);
  RegisterCameraFollow(registry);
}

}  // namespace Common::Utils
