// CameraFollow's input step: pinch and wheel zoom and the orbit on the secondary mouse button. These
// change the offsets only; the late step applies the distance limits and places the camera.
#include <algorithm>
#include <string>

#include "camera/camera_follow.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/ui/event_system.h"

namespace Game::Camera {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// Kept as strings so the frame's axis reads allocate nothing ("Mouse ScrollWheel" is past the
// short-string length).
const std::string kWheelAxis = "Mouse ScrollWheel";
const std::string kMouseXAxis = "Mouse X";
const std::string kMouseYAxis = "Mouse Y";

// (0,0) in both last positions means no pinch is in progress.
bool IsZero(Vector2 v) { return v.x * v.x + v.y * v.y < 1e-10f; }

// Positive when the fingers have closed since the last step (zoom out).
float CalcLenDif(Vector2 last1, Vector2 last2, Vector2 current1, Vector2 current2) {
  return (last2 - last1).Magnitude() - (current2 - current1).Magnitude();
}

}  // namespace

void CameraFollow::Update() {
  if (IsInputOverInterface()) return;
  if (m_scaleEnabled) {
    TouchScale();
    MouseScale();
  }
  if (m_EnableRotate) MouseRotate();
}

// A wheel turn or a moving first finger over an interface object, while the selected object is on
// the interface layer, belongs to the interface. Frames without either are never blocked, so the
// orbit on the secondary button is not either.
bool CameraFollow::IsInputOverInterface() const {
  const bool fingerDown = Input::touchCount() > 0;
  const bool firstFingerMoved = fingerDown && Input::GetTouch(0).phase == TouchPhase::Moved;
  if (Input::GetAxis(kWheelAxis) == 0 && !firstFingerMoved) return false;
  const engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return false;
  // With no finger down the wheel belongs to the mouse pointer.
  const int pointerId = fingerDown ? Input::GetTouch(0).fingerId : -1;
  if (!events->IsPointerOverGameObject(pointerId)) return false;
  const engine::GameObject* selected = events->currentSelectedGameObject();
  return selected != nullptr && selected->layer() == kInterfaceLayer;
}

void CameraFollow::TouchScale() {
  if (Input::touchCount() < 2) {
    m_lastPosition1 = Vector2{};
    m_lastPosition2 = Vector2{};
    return;
  }
  const engine::Touch first = Input::GetTouch(0);
  const engine::Touch second = Input::GetTouch(1);
  if (first.phase != TouchPhase::Moved || second.phase != TouchPhase::Moved) return;
  // The first moving frame of a pinch only records where the fingers are.
  if (IsZero(m_lastPosition1) && IsZero(m_lastPosition2)) {
    m_lastPosition1 = first.position;
    m_lastPosition2 = second.position;
  }
  const float spreadChange = CalcLenDif(m_lastPosition1, m_lastPosition2, first.position, second.position);
  if (spreadChange == 0) return;
  ZoomTo(m_CurOffset.Magnitude() + spreadChange / ScreenDpi() * m_ScaleMSpeed);
  m_lastPosition1 = first.position;
  m_lastPosition2 = second.position;
}

// Turning the wheel forward moves the camera away.
void CameraFollow::MouseScale() {
  const float wheel = Input::GetAxis(kWheelAxis);
  if (wheel == 0) return;
  ZoomTo(m_CurOffset.Magnitude() + wheel * m_ScalePCSpeed);
}

void CameraFollow::ZoomTo(float distance) {
  distance = std::max(distance, kMinDistance);
  if (m_disCallback) m_disCallback(distance);
  RescaleOffsets(distance);
}

// x of m_Rotated is the yaw about world up, unbounded; y the pitch about world z, clamped. The pitch
// turns the reference offset first.
void CameraFollow::MouseRotate() {
  if (!Input::GetMouseButton(1)) return;
  m_Rotated.x += Input::GetAxis(kMouseXAxis) * m_RotateSpeed;
  m_Rotated.y = ClampAngle(m_Rotated.y + Input::GetAxis(kMouseYAxis) * m_RotateSpeed, yMinLimit, yMaxLimit);
  const engine::Quaternion yaw = engine::Quaternion::AngleAxis(m_Rotated.x, Vector3::Up());
  const engine::Quaternion pitch = engine::Quaternion::AngleAxis(m_Rotated.y, Vector3::Forward());
  m_CurOffset = yaw * (pitch * m_OriginOffset);
}

}  // namespace Game::Camera
