// CameraFollow's late placement step: the rebound at the distance limits, the keep-focus search, and
// the camera's rotation and position.
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "presentation/canvas_3d.h"

namespace Game::Camera {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {
// The rebound spring steps at three times the real frame time, so it settles within a few frames.
constexpr float kReboundTimeFactor = 3;
// Fractions of the way from the base position up to the highest keep-focus candidate.
constexpr float kFocusCandidateFractions[CameraFollow::kFocusCandidateCount] = {0, 0.25f, 0.5f, 0.75f, 1};
}  // namespace

void CameraFollow::LatePlace() {
  engine::GameObject* entity = m_entity.get();
  if (entity == nullptr) return;
  // The entity moves first, then the camera follows it within the same frame.
  if (CameraMove* move = m_cameraMove.get()) move->LateUpdateMove();
  // Hand-placed changes of camera or entity redefine the offset.
  if (m_EditMode) StartFollow();
  CorrectScaleLimits();

  const Vector3 target = entity->transform()->position();
  Vector3 chosen = target - m_CurOffset;
  if (m_KeepFocus) chosen = ChooseFocusPosition(chosen);

  engine::Transform& rig = *transform();
  const float dt = engine::Time().deltaTime;
  const Quaternion look = Quaternion::LookRotation(target - chosen, Vector3::Up());
  rig.SetRotation(m_EnableLerp ? Quaternion::Slerp(rig.rotation(), look, Mathf::Clamp01(dt * m_RotateSpeed)) : look);
  rig.SetPosition(m_EnableLerp ? Vector3::Lerp(rig.position(), chosen, Mathf::Clamp01(dt * m_moveSpeed)) : chosen);
  if (IsOrthographic()) m_mainCamera->SetOrthographicSize((target - rig.position()).Magnitude() - OrthOffset);

  UpdateEntityRotation();
  if (m_AutoRotate) {
    SmoothRotate();
  } else {
    const Vector3 euler = rig.eulerAngles();
    rig.SetEulerAngles(Vector3{euler.x, euler.y, 0});  // no roll
  }
  if (UI::Canvas3D* canvas = m_canvas.get()) canvas->UpdateSibling();
}

// The zoom steps may leave the distance past a limit; here it is pulled to within m_fadeLimit of the
// limit and then springs the rest of the way. m_fadeLimit 0 is a hard clamp.
void CameraFollow::CorrectScaleLimits() {
  const float length = m_CurOffset.Magnitude();
  const float excess = CalcScaleOffset(length);
  if (excess == 0) return;
  const float limit = length + excess;
  const float rebound = Mathf::Clamp(excess, -m_fadeLimit, m_fadeLimit);
  const float start = limit - rebound;
  // Note the spring steps in the same frame as the pull: a distance of 45 over a limit of 40 with a
  // rebound of 1 ends this step a little below 41, not at 41.
  const float newLength =
      rebound != 0 ? Mathf::SmoothDamp(start, limit, scaleVelocity, scaleSmoothTime, Mathf::Infinity,
                                       engine::Time().unscaledDeltaTime * kReboundTimeFactor)
                   : start;
  RescaleOffsets(newLength);
}

// An orthographic camera stands OrthOffset further back, so both limits grow by it.
float CameraFollow::GetScaleMaxLimitOnOffset() const { return scaleMaxLimit + (IsOrthographic() ? OrthOffset : 0); }
float CameraFollow::GetScaleMinLimitOnOffset() const { return scaleMinLimit + (IsOrthographic() ? OrthOffset : 0); }

float CameraFollow::CalcScaleOffset(float length) const {
  const float upper = GetScaleMaxLimitOnOffset();
  const float lower = GetScaleMinLimitOnOffset();
  if (length > upper) return upper - length;
  if (length < lower) return lower - length;
  return 0;
}

// The first candidate, from the base position up to m_distance above it, from which the entity is
// seen; the base position when none is.
Vector3 CameraFollow::ChooseFocusPosition(Vector3 basePosition) {
  const Vector3 top = basePosition + Vector3{0, m_distance, 0};
  for (int i = 0; i < kFocusCandidateCount; ++i) {
    m_currentPoints[i] = Vector3::Slerp(basePosition, top, kFocusCandidateFractions[i]);
  }
  for (const Vector3& candidate : m_currentPoints) {
    if (CheckView(candidate)) return candidate;
  }
  return basePosition;
}

// The entity is seen from position when the first thing a ray towards it hits is tagged as the
// entity. The ray ignores only the ignore-raycast layer.
bool CameraFollow::CheckView(Vector3 position) {
  const Vector3 direction = m_entity->transform()->position() - position;
  m_hit = engine::RaycastHit{};
  if (!engine::Physics::Raycast(position, direction, &m_hit, engine::kInfinity, engine::kDefaultRaycastLayers)) {
    return false;
  }
  const engine::GameObject* seen = m_hit.gameObject();
  return seen != nullptr && seen->CompareTag(TAG_CAMERA_ENTITY);
}

void CameraFollow::SmoothRotate() {
  engine::Transform& rig = *transform();
  const Quaternion look = Quaternion::LookRotation(m_entity->transform()->position() - rig.position(), Vector3::Up());
  rig.SetRotation(Quaternion::Lerp(rig.rotation(), look, Mathf::Clamp01(engine::Time().deltaTime * m_RotateSpeed)));
}

}  // namespace Game::Camera
