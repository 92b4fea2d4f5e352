// CameraFollow: creation, start, the capture of the offsets, the public operations and the settings.
#include "camera/camera_follow.h"

#include <algorithm>
#include <utility>

#include "camera/camera_move.h"
#include "engine/camera/camera.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "presentation/canvas_3d.h"

namespace Game::Camera {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr const char* kUntagged = "Untagged";
}  // namespace

CameraFollow::CameraFollow() {
  m_Rotated = engine::Vector2{0, 0};
  m_currentPoints.fill(Vector3{});
}

void CameraFollow::SetEditMode(bool editMode) {
  m_EditMode = editMode;
  StartFollow();
}

GameObject* CameraFollow::Entity() const { return m_entity.get(); }

void CameraFollow::SetEntity(GameObject* entity) {
  if (GameObject* previous = m_entity.get()) previous->SetTag(kUntagged);
  m_entity = entity;
  if (entity != nullptr) entity->SetTag(TAG_CAMERA_ENTITY);
  FindCanvas();
  StartFollow();
}

void CameraFollow::StartFollow() {
  GameObject* entity = m_entity.get();
  if (entity == nullptr) {
    engine::LogWarning("camera follow entity is null");
    return;
  }
  UpdateEntityVisibility(*entity);
  UpdateEntityRotation();
  const Vector3 offset = entity->transform()->position() - transform()->position();
  m_distance = offset.Magnitude();
  m_CurOffset = offset;
  m_OriginOffset = offset;
  // m_Rotated stays: later orbiting turns the new reference offset by the angles gathered so far.
}

void CameraFollow::SetDistance(float targetDis, std::function<void(float)> cb) {
  const float distance = std::max(targetDis, kMinDistance);
  if (cb) m_disCallback = std::move(cb);
  engine::LogInfo("dis->{0}", distance);
  RescaleOffsets(distance);
  if (UI::Canvas3D* canvas = m_canvas.get()) canvas->RefreshPosition();
  LatePlace();
}

void CameraFollow::Start() {
  // The engine runs only the game, never inside a scene-editing tool, so the application is always
  // in its running state here: edit mode starts off (EditMode can still switch it on).
  m_EditMode = false;
  if (!m_entity && !entity_name_.empty()) m_entity = GameObject::Find(entity_name_);
  StartFollow();
  m_mainCamera = gameObject()->GetComponent<engine::Camera>();
  m_cameraMove = gameObject()->GetComponentInChildren<CameraMove>();
  if (m_entity) FindCanvas();
}

void CameraFollow::LateUpdate() { LatePlace(); }

// The entity faces the camera's horizontal heading, so CameraMove's moves along the entity's own
// axes follow the view.
void CameraFollow::UpdateEntityRotation() {
  GameObject* entity = m_entity.get();
  if (entity == nullptr || !m_KeepDir || m_EditMode) return;
  entity->transform()->SetEulerAngles(Vector3{0, transform()->eulerAngles().y, 0});
}

// The entity is an invisible marker in the game; only edit mode shows its mesh.
void CameraFollow::UpdateEntityVisibility(GameObject& entity) {
  if (engine::Component* renderer = entity.GetComponent("MeshRenderer")) renderer->SetEnabled(m_EditMode);
}

void CameraFollow::RescaleOffsets(float length) {
  m_CurOffset = m_CurOffset.Normalized() * length;
  m_OriginOffset = m_OriginOffset.Normalized() * length;
}

bool CameraFollow::IsOrthographic() const {
  const engine::Camera* camera = m_mainCamera.get();
  return camera != nullptr && camera->orthographic();
}

void CameraFollow::FindCanvas() {
  GameObject* entity = m_entity.get();
  m_canvas = entity != nullptr ? entity->GetComponentInChildren<UI::Canvas3D>() : nullptr;
}

float CameraFollow::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::Mathf::Clamp(angle, min, max);
}

void CameraFollow::ReadFields(const engine::FieldReader& fields) {
  m_moveSpeed = fields.Float("m_moveSpeed", m_moveSpeed);
  m_KeepDir = fields.Bool("m_KeepDir", m_KeepDir);
  m_KeepFocus = fields.Bool("m_KeepFocus", m_KeepFocus);
  m_EnableRotate = fields.Bool("m_EnableRotate", m_EnableRotate);
  m_EnableLerp = fields.Bool("m_EnableLerp", m_EnableLerp);
  m_AutoRotate = fields.Bool("m_AutoRotate", m_AutoRotate);
  m_RotateSpeed = fields.Float("m_RotateSpeed", m_RotateSpeed);
  m_scaleEnabled = fields.Bool("m_scaleEnabled", m_scaleEnabled);
  scaleMinLimit = fields.Float("scaleMinLimit", scaleMinLimit);
  scaleMaxLimit = fields.Float("scaleMaxLimit", scaleMaxLimit);
  m_fadeLimit = fields.Float("m_fadeLimit", m_fadeLimit);
  OrthOffset = fields.Float("OrthOffset", OrthOffset);
  yMinLimit = fields.Float("yMinLimit", yMinLimit);
  yMaxLimit = fields.Float("yMaxLimit", yMaxLimit);
  entity_name_ = fields.String("m_entity", entity_name_);
}

}  // namespace Game::Camera
