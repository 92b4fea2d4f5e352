// CameraFocus: two per-instance values a game's scripts read; the component itself does nothing.
#pragma once

#include "engine/core/component.h"

namespace Game::Camera {

class CameraFocus : public engine::Component {
  ENGINE_COMPONENT("Game.Camera.CameraFocus")

 public:
  float m_cameraSize = 80;
  float m_cameraMoveSpeed = 0.2f;

  // Reads m_cameraSize and m_cameraMoveSpeed.
  void ReadFields(const engine::FieldReader& fields) override;
};

}  // namespace Game::Camera
