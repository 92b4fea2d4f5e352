// CameraMove: the input step (touch, mouse, keys), the interface block and the glide.
#include "camera/camera_move.h"

#include <cmath>
#include <vector>

#include "camera/camera_follow.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"

namespace Game::Camera {

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

namespace {

// Below this squared length the glide velocity counts as zero.
constexpr float kZeroVelocitySqr = 1e-10f;

float FrameTime() { return engine::Time().deltaTime; }

}  // namespace

engine::GameObject* CameraMove::Entity() const { return m_entity.get(); }
void CameraMove::SetEntity(engine::GameObject* entity) { m_entity = entity; }
engine::GameObject* CameraMove::Follower() const { return m_follower.get(); }
void CameraMove::SetFollower(engine::GameObject* follower) { m_follower = follower; }
engine::BoxCollider* CameraMove::MoveBoxCollider() const { return m_Bounds.get(); }
// Stores the reference alone. The clamp reads has_move_area_ and m_MoveBounds, which change only
// in SetMoveBoxCollider, so a collider set here takes effect when Start passes m_Bounds on.
void CameraMove::SetMoveBoxColliderField(engine::BoxCollider* bc) { m_Bounds = bc; }

void CameraMove::SetMoveBoxCollider(engine::BoxCollider* bc) {
  m_Bounds = bc;
  has_move_area_ = bc != nullptr;
  // The box is taken at this moment; if the collider moves or is resized later, the area stays as
  // it was until this is called again.
  m_MoveBounds = bc ? bc->bounds() : engine::Bounds{};
}

void CameraMove::ReadFields(const engine::FieldReader& fields) {
  m_speed = fields.Float("m_speed", m_speed);
  m_inertia = fields.Float("m_inertia", m_inertia);
  entity_name_ = fields.String("m_entity", entity_name_);
  bounds_name_ = fields.String("m_Bounds", bounds_name_);
}

void CameraMove::Awake() {
  // Without a tagged canvas m_Raycaster stays empty, and IsTouchOverInterface then decides from
  // the selected object alone.
  if (engine::GameObject* canvas = engine::GameObject::FindWithTag(TAG_CANVAS_UI)) {
    m_Raycaster = canvas->GetComponent<engine::GraphicRaycaster>();
  }
}

void CameraMove::Start() {
  // Must come before SetMoveBoxCollider below, which takes the m_Bounds found here.
  ResolveNamedReferences();
  m_CameraFollow = gameObject()->GetComponentInChildren<CameraFollow>();
  m_Velocity = Vector3::Zero();
  SetMoveBoxCollider(m_Bounds.get());
  // Derived once, so a later change of m_speed reaches KeyMove but not the drags. An m_speed of 4
  // gives 2 for touch and 40 for the mouse.
  m_MobileSpeed = 0.5f * m_speed;
  m_MouseSpeed = 10 * m_speed;
}

// A template names the entity and the area's object; a reference set in code before start wins.
void CameraMove::ResolveNamedReferences() {
  auto find = [this](const std::string& name, const char* field) -> engine::GameObject* {
    engine::GameObject* found = engine::GameObject::Find(name);
    if (found == nullptr) {
      engine::LogWarning("CameraMove on '{0}': no active object named '{1}' for {2}", gameObject()->name(), name, field);
    }
    return found;
  };
  if (!entity_name_.empty() && !m_entity) m_entity = find(entity_name_, "m_entity");
  if (!bounds_name_.empty() && !m_Bounds) {
    if (engine::GameObject* holder = find(bounds_name_, "m_Bounds")) {
      m_Bounds = holder->GetComponent<engine::BoxCollider>();
      if (!m_Bounds) {
        engine::LogWarning("CameraMove on '{0}': '{1}' has no box collider for m_Bounds", gameObject()->name(), bounds_name_);
      }
    }
  }
  // With the names gone, a second call would look nothing up.
  entity_name_.clear();
  bounds_name_.clear();
}

void CameraMove::Update() {
  if (!m_entity || Input::touchCount() == 0) return;
  if (IsTouchOverInterface()) return;
  // The first source that reports a drag wins, and keys act only when neither does. LateUpdateMove
  // reads m_Draging to hold the glide back during a drag.
  m_Draging = TouchMove();
  if (!m_Draging) m_Draging = MouseMove();
  if (!m_Draging) KeyMove();
}

void CameraMove::LateUpdate() {
  // With a CameraFollow present, its late step calls LateUpdateMove before placing the camera.
  // Running it here as well would decay and apply the glide twice a frame.
  if (!m_CameraFollow) LateUpdateMove();
}

bool CameraMove::IsTouchOverInterface() const {
  // Needs at least one touch; Update has checked that.
  const engine::Touch& touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Moved) return false;
  engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr || !events->IsPointerOverGameObject(touch.fingerId)) return false;
  engine::GameObject* selected = events->currentSelectedGameObject();
  if (selected != nullptr && selected->layer() == kInterfaceLayer) return true;
  // The selected object did not settle it, so the canvas is asked what lies under the finger. Only
  // the front hit counts.
  engine::GraphicRaycaster* raycaster = m_Raycaster.get();
  if (raycaster == nullptr) return false;
  engine::PointerEventData pointer;
  pointer.pointerId = touch.fingerId;
  pointer.position = touch.position;
  std::vector<engine::RaycastResult> hits;
  raycaster->Raycast(pointer, hits);
  return !hits.empty() && hits.front().gameObject != nullptr && hits.front().gameObject->layer() == kInterfaceLayer;
}

bool CameraMove::TouchMove() {
  if (Input::touchCount() != 1) {
    m_pressTime = 0;
    return false;
  }
  const engine::Touch touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Stationary) {
    // Until the hold has lasted long enough the result is false, so a running glide continues
    // under a resting finger. After that the glide is stopped, and true keeps it suspended.
    if (m_pressTime > kStopHoldMilliseconds) {
      m_Velocity = Vector3::Zero();
      return true;
    }
    // Whole milliseconds only: a frame of 0.0167 s adds 16.
    m_pressTime += static_cast<std::int32_t>(FrameTime() * 1000);
    return false;
  }
  m_pressTime = 0;
  switch (touch.phase) {
    case TouchPhase::Moved: {
      // Dividing by the dpi makes a drag depend on finger travel in inches, not pixels. With
      // m_MobileSpeed 2 at 160 dpi, 80 pixels give 80 * 2 / 160 = 1 unit.
      const float inches_to_units = m_MobileSpeed / ScreenDpi();
      const Vector3 offset(touch.deltaPosition.x * inches_to_units, 0, touch.deltaPosition.y * inches_to_units);
      SetVelocityFromDrag(offset);
      Move(offset);
      return true;
    }
    case TouchPhase::Began:
      // A new touch suspends the glide but leaves m_Velocity as it is.
      return true;
    default:  // ended or cancelled
      return false;
  }
}

bool CameraMove::MouseMove() {
  if (!Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::touchCount() > 1) return false;
  const float axis_to_units = m_MouseSpeed / ScreenDpi();
  const Vector3 offset(Input::GetAxis("Mouse X") * axis_to_units, 0, Input::GetAxis("Mouse Y") * axis_to_units);
  SetVelocityFromDrag(offset);
  Move(offset);
  return true;
}

// The four groups act independently, so two keys held together move along both axes; keys leave
// the glide velocity alone.
void CameraMove::KeyMove() {
  using engine::KeyCode;
  const float step = m_speed * FrameTime();
  auto held = [](KeyCode letter, KeyCode arrow) { return Input::GetKey(letter) || Input::GetKey(arrow); };
  // Move subtracts its offset, so the negative step carries the entity along its own positive z.
  if (held(KeyCode::W, KeyCode::UpArrow)) Move(Vector3(0, 0, -step));
  if (held(KeyCode::S, KeyCode::DownArrow)) Move(Vector3(0, 0, step));
  if (held(KeyCode::A, KeyCode::LeftArrow)) Move(Vector3(step, 0, 0));
  if (held(KeyCode::D, KeyCode::RightArrow)) Move(Vector3(-step, 0, 0));
}

void CameraMove::SetVelocityFromDrag(Vector3 offset) {
  const float dt = FrameTime();
  // A frame of zero length keeps the previous velocity instead of dividing by zero. An offset of
  // 0.5 in 0.02 s gives 25 units per second.
  if (dt > 0) m_Velocity = Vector3(offset.x / dt, 0, offset.z / dt);
}

void CameraMove::LateUpdateMove() {
  engine::GameObject* entity = m_entity.get();
  if (entity == nullptr) return;
  if (engine::GameObject* follower = m_follower.get()) {
    // A follower overrides drag and glide, and its position is copied without the area clamp.
    entity->transform()->SetPosition(follower->transform()->position());
    return;
  }
  if (m_Draging) return;
  if (Vector3::Dot(m_Velocity, m_Velocity) >= kZeroVelocitySqr) LateMove();
}

void CameraMove::LateMove() {
  const float dt = FrameTime();
  // m_inertia is the share of velocity kept per second, whatever the frame rate: at 0.25, two
  // steps of 0.5 s each halve it, leaving 0.25.
  m_Velocity = m_Velocity * std::pow(m_inertia, dt);
  Move(m_Velocity * dt);
}

// Offsets are in the entity's own axes and applied reversed, so the view appears to be dragged
// along with the finger. Callers must ensure m_entity is set.
void CameraMove::Move(Vector3 offset) {
  engine::Transform& entity = *m_entity->transform();
  entity.SetPosition(entity.position() + entity.TransformDirection(Vector3(0, 0, -offset.z)));
  entity.SetPosition(entity.position() + entity.TransformDirection(Vector3(-offset.x, 0, 0)));
  ClampToMoveArea(entity);
}

void CameraMove::ClampToMoveArea(engine::Transform& entity) {
  if (!has_move_area_) {
    if (!warned_no_move_area_) {
      warned_no_move_area_ = true;
      engine::LogWarning("CameraMove on '{0}' has no movement area (m_Bounds): the entity pans without limits",
                         gameObject()->name());
    }
    return;
  }
  const Vector3 min = m_MoveBounds.min();
  const Vector3 max = m_MoveBounds.max();
  Vector3 p = entity.position();
  // Only x and z are limited; height is left alone. With an area from -10 to 10, an x of 12
  // becomes 10.
  p.x = std::fmin(std::fmax(p.x, min.x), max.x);
  p.z = std::fmin(std::fmax(p.z, min.z), max.z);
  entity.SetPosition(p);
}

// Compares each axis, not the length: a velocity of (3, 0, 4) is below a threshold of 4.5 although
// its length is 5.
bool CameraMove::IsCameraMoving(double threshold) const {
  return std::fabs(m_Velocity.x) >= threshold || std::fabs(m_Velocity.y) >= threshold ||
         std::fabs(m_Velocity.z) >= threshold;
}

}  // namespace Game::Camera
