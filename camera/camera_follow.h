// CameraFollow: keeps the rig's camera at an offset from a target object (the entity) and looks at it.
// The player zooms with a two-finger pinch or the mouse wheel and, when allowed, orbits with the
// secondary mouse button. Zoom is soft-limited: the distance may overshoot the limits by up to
// m_fadeLimit and then springs back. Optionally the camera climbs to a raised position from which the
// entity is not hidden (keep focus), smooths its motion, and turns the entity to the view's heading
// so that CameraMove's drags move it relative to the view.
//
// Each frame Update runs the input step, which only changes the offsets; LateUpdate runs CameraMove's
// late move (the entity moves first) and then places the camera (camera_follow_placement.cpp).
//
// Choices the design leaves to us:
// - Entity set to none: stored; the tag leaves the previous entity and the camera stops following
//   (the capture logs its warning, the late step does nothing) until a new entity is set.
// - A wheel turn while no finger is down: the interface block asks about the mouse pointer (-1).
// - A screen that reports 0 dpi: the pinch uses kFallbackDpi.
// - Setting Entity also looks up the Canvas3D under the new entity, so the canvas calls follow it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "camera/screen_density.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Game::UI {
class Canvas3D;
}

namespace Game::Camera {

class CameraMove;

class CameraFollow : public engine::Component {
  ENGINE_COMPONENT("Game.Camera.CameraFollow")

 public:
  static constexpr const char* TAG_CAMERA_ENTITY = "TAG_CAMERA_ENTITY";
  // No zoom step brings the distance below this.
  static constexpr float kMinDistance = 0.1f;
  static constexpr int kFocusCandidateCount = 5;

  CameraFollow();

  // Setting it stores the flag and captures again.
  bool EditMode() const { return m_EditMode; }
  void SetEditMode(bool editMode);
  // Setting it moves the tag TAG_CAMERA_ENTITY from the previous entity to the new one and captures.
  engine::GameObject* Entity() const;
  void SetEntity(engine::GameObject* entity);
  bool ScaleEnabled() const { return m_scaleEnabled; }
  void SetScaleEnabled(bool enabled) { m_scaleEnabled = enabled; }
  // The current offset (entity minus desired camera position); setting it keeps the reference offset.
  engine::Vector3 Offset() const { return m_CurOffset; }
  void SetOffset(engine::Vector3 offset) { m_CurOffset = offset; }

  // Captures the offsets from the present placement of camera and entity.
  void StartFollow();
  // Sets the camera distance at once (at least kMinDistance) and places the camera; cb, when given,
  // becomes the distance callback (an empty cb keeps the one set before).
  void SetDistance(float targetDis, std::function<void(float)> cb);

  // Settings.
  float m_moveSpeed = 5;
  bool m_KeepDir = true;
  bool m_KeepFocus = false;
  bool m_EnableRotate = false;
  bool m_EnableLerp = false;
  bool m_AutoRotate = false;
  float m_RotateSpeed = 10;
  bool m_scaleEnabled = true;
  float scaleMinLimit = 10;
  float scaleMaxLimit = 40;
  float m_fadeLimit = 1;
  float OrthOffset = 20;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  // Fixed speeds and timing.
  float m_ScalePCSpeed = 10;    // distance units per unit of the wheel axis
  float m_ScaleMSpeed = 30;     // distance units per inch of change in finger spread
  float scaleSmoothTime = 0.3f;  // seconds
  // The rebound spring's rate, carried between frames (also those needing no correction).
  float scaleVelocity = 0;

  // Run-time state, readable for scripts and tests.
  engine::Vector3 originOffset() const { return m_OriginOffset; }
  float distance() const { return m_distance; }
  engine::Vector2 rotated() const { return m_Rotated; }
  const engine::RaycastHit& lastHit() const { return m_hit; }

  // Angle wrapped once by ±360 into range, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // Reads the settings; "m_entity" names a scene object, looked up at start.
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Input step (camera_follow_input.cpp).
  bool IsInputOverInterface() const;
  void TouchScale();
  void MouseScale();
  void MouseRotate();
  // Sets the distance a zoom step produced: at least kMinDistance, reported to the callback.
  void ZoomTo(float distance);

  // Late placement step (camera_follow_placement.cpp).
  void LatePlace();
  void CorrectScaleLimits();
  float GetScaleMaxLimitOnOffset() const;
  float GetScaleMinLimitOnOffset() const;
  // How far the distance is past a limit (signed towards the limit), 0 within the limits.
  float CalcScaleOffset(float length) const;
  engine::Vector3 ChooseFocusPosition(engine::Vector3 basePosition);
  bool CheckView(engine::Vector3 position);
  void SmoothRotate();

  void UpdateEntityRotation();
  void UpdateEntityVisibility(engine::GameObject& entity);
  void RescaleOffsets(float length);
  bool IsOrthographic() const;
  void FindCanvas();

  bool m_EditMode = false;
  engine::Ref<engine::GameObject> m_entity;
  engine::Vector3 m_OriginOffset;
  engine::Vector3 m_CurOffset;
  engine::RaycastHit m_hit;
  float m_distance = 0;
  std::array<engine::Vector3, kFocusCandidateCount> m_currentPoints;
  std::function<void(float)> m_disCallback;
  engine::Vector2 m_lastPosition1;
  engine::Vector2 m_lastPosition2;
  engine::Vector2 m_Rotated;
  engine::Ref<CameraMove> m_cameraMove;
  engine::Ref<UI::Canvas3D> m_canvas;
  engine::Ref<engine::Camera> m_mainCamera;

  std::string entity_name_;  // from the template, looked up at start
};

}  // namespace Game::Camera
