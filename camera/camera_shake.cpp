// CameraShake: the per-frame random vertical offset.
#include "camera/camera_shake.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace Game::Camera {

void CameraShake::ReadFields(const engine::FieldReader& fields) {
  m_duration = fields.Float("m_duration", m_duration);
  m_Magnitude = fields.Float("m_Magnitude", m_Magnitude);
}

void CameraShake::Awake() {
  m_TCamera = gameObject();
  m_OldPos = transform()->position();
}

void CameraShake::Shake(float duration, float magnitude) {
  mtime = 0;
  m_Magnitude = magnitude;
  m_duration = duration;
  m_BisOnShake = true;
}

// The rest position plus a fresh offset is written on each moving frame, so offsets never add up.
// With magnitude 1 and k = 3 the object sits 0.05 × 3 = 0.15 above rest.
void CameraShake::Update() {
  if (!m_BisOnShake) return;
  mtime += kCounterStep;
  // Tested before the draw, so the frame that reaches the duration ends the shake without moving
  // the object; a duration of 2 takes about 20 frames.
  if (mtime >= m_duration) {
    m_BisOnShake = false;
    return;
  }
  // Range leaves out its upper bound, hence the + 1 that lets 3 be drawn.
  const int k = engine::Engine::Current().random().Range(kLowestStep, kHighestStep + 1);
  m_IyshakeLength = m_Magnitude * static_cast<float>(k);
  engine::GameObject* shaken = m_TCamera.get();
  if (m_IyshakeLength != 0 && shaken != nullptr) {
    shaken->transform()->SetPosition(m_OldPos + engine::Vector3(0, kShakeLerp * m_IyshakeLength, 0));
  }
}

}  // namespace Game::Camera
