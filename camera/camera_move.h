// CameraMove: pans the view by moving the entity (the marker the follow camera keeps in view) with a
// one-finger drag, a mouse drag or the W/S/A/D and arrow keys, inside the ground-plane rectangle of a
// box collider; after a drag the entity glides on and slows down.
//
// Each frame Update reads the input and LateUpdateMove runs the glide. The input step runs only while
// a touch is down, so the mouse and the keys count only then: the mouse while one finger rests or
// lifts, the keys while the touch step and the mouse step both decline (two fingers resting, say).
// CameraFollow calls LateUpdateMove before it places the camera, so the entity moves first; without
// a CameraFollow on the rig (found at start) this component runs it from its own LateUpdate.
//
// Choices the design leaves to us:
// - No movement area (no m_Bounds at start and none set since): the entity pans without limits, and
//   the first move logs one warning naming the component's object.
// - A frame with a scaled frame time of 0 (time stopped): drags still move the entity by the finger's
//   travel, but the glide velocity is left as it was instead of being divided by zero.
// - A screen that reports 0 dpi: drags use kFallbackDpi.
#pragma once

#include <cstdint>
#include <string>

#include "camera/screen_density.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"

namespace engine {
class BoxCollider;
class GameObject;
class GraphicRaycaster;
}  // namespace engine

namespace Game::Camera {

class CameraFollow;

class CameraMove : public engine::Component {
  ENGINE_COMPONENT("Game.Camera.CameraMove")

 public:
  static constexpr const char* TAG_CANVAS_UI = "TAG_CANVAS_UI";
  // A finger held still longer than this stops the glide.
  static constexpr std::int32_t kStopHoldMilliseconds = 100;

  // Settings.
  float m_speed = 10;     // key moves in units per second; the base of the drag speeds
  float m_inertia = 0.1f; // fraction of the glide velocity left after one second

  engine::GameObject* Entity() const;
  void SetEntity(engine::GameObject* entity);
  engine::GameObject* Follower() const;
  void SetFollower(engine::GameObject* follower);

  // The glide (or, with a follower, the snap to it). CameraFollow calls it every frame.
  void LateUpdateMove();
  // True when a component of the glide velocity is at least threshold in absolute value.
  bool IsCameraMoving(double threshold) const;
  // Makes bc the movement area and snapshots its world bounding box now (nullptr: no area).
  void SetMoveBoxCollider(engine::BoxCollider* bc);

  // The configured area; its snapshot is taken at start (SetMoveBoxCollider snapshots at once).
  engine::BoxCollider* MoveBoxCollider() const;
  void SetMoveBoxColliderField(engine::BoxCollider* bc);

  // Run-time state.
  bool isDraging() const { return m_Draging; }
  std::int32_t pressTime() const { return m_pressTime; }
  engine::Vector3 velocity() const { return m_Velocity; }
  const engine::Bounds& moveBounds() const { return m_MoveBounds; }
  bool hasMoveArea() const { return has_move_area_; }
  float mobileSpeed() const { return m_MobileSpeed; }
  float mouseSpeed() const { return m_MouseSpeed; }

  // Reads m_speed and m_inertia, and m_entity / m_Bounds as the names of scene objects (m_Bounds
  // names the object carrying the box collider), which are looked up at start.
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ResolveNamedReferences();
  // The interface block: true when touch 0 moves over an interface object on the interface layer.
  bool IsTouchOverInterface() const;
  bool TouchMove();
  bool MouseMove();
  void KeyMove();
  void LateMove();
  // Moves the entity by -offset.z along its forward axis and -offset.x along its right axis, then
  // clamps its x and z to the movement area.
  void Move(engine::Vector3 offset);
  void ClampToMoveArea(engine::Transform& entity);
  // The glide velocity of a drag of `offset` over this frame; unchanged when the frame time is 0.
  void SetVelocityFromDrag(engine::Vector3 offset);

  engine::Ref<engine::GameObject> m_entity;
  engine::Ref<engine::GameObject> m_follower;
  engine::Ref<engine::BoxCollider> m_Bounds;
  engine::Ref<CameraFollow> m_CameraFollow;
  bool m_Draging = false;
  std::int32_t m_pressTime = 0;
  engine::Vector3 m_Velocity;
  engine::Bounds m_MoveBounds;
  float m_MobileSpeed = 0;
  float m_MouseSpeed = 0;
  engine::Ref<engine::GraphicRaycaster> m_Raycaster;

  bool has_move_area_ = false;
  bool warned_no_move_area_ = false;
  std::string entity_name_;  // from the template, looked up at start
  std::string bounds_name_;
};

}  // namespace Game::Camera
