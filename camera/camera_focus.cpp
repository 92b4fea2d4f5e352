// CameraFocus: reads its two values from templates.
#include "camera/camera_focus.h"

#include "engine/core/field_reader.h"

namespace Game::Camera {

void CameraFocus::ReadFields(const engine::FieldReader& fields) {
  m_cameraSize = fields.Float("m_cameraSize", m_cameraSize);
  m_cameraMoveSpeed = fields.Float("m_cameraMoveSpeed", m_cameraMoveSpeed);
}

}  // namespace Game::Camera
