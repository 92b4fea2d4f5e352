// CameraShake: moves its object (usually the camera) up and down at random for a number of frames.
//
// Shake(duration, magnitude) starts it. Each frame the counter grows by a fixed 0.1 (frames, not
// time); while it stays below the duration a random k in [-2, 3] is drawn from the engine's random
// source and the object is placed at rest + (0, 0.05 × magnitude × k, 0); k = 0 leaves it where it
// was. The rest position is the object's position when the component was created, never taken again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Game::Camera {

class CameraShake : public engine::Component {
  ENGINE_COMPONENT("Game.Camera.CameraShake")

 public:
  static constexpr float kCounterStep = 0.1f;
  static constexpr int kLowestStep = -2;
  static constexpr int kHighestStep = 3;
  // How far toward rest + (0, m_IyshakeLength, 0) a shaking frame places the object.
  static constexpr float kShakeLerp = 0.05f;

  float m_duration = 2;   // counter units; set by Shake
  float m_Magnitude = 1;  // amount per random step; set by Shake, also a setting

  void Shake(float duration, float magnitude);

  bool isShaking() const { return m_BisOnShake; }
  float shakeLength() const { return m_IyshakeLength; }
  float counter() const { return mtime; }
  engine::Vector3 restPosition() const { return m_OldPos; }

  // Reads m_duration and m_Magnitude.
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool m_BisOnShake = false;
  float m_IyshakeLength = 0;
  engine::Ref<engine::GameObject> m_TCamera;
  engine::Vector3 m_OldPos;
  float mtime = 0;
};

}  // namespace Game::Camera
