// Camera component registration.
#include "camera/camera_components.h"

#include "camera/camera_focus.h"
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "camera/camera_shake.h"
#include "engine/camera/camera.h"
#include "engine/core/component_registry.h"
#include "presentation/canvas_3d.h"

namespace Game::Camera {

void RegisterCameraComponents() {
  engine::ComponentRegistry::Register<CameraMove>();
  engine::ComponentRegistry::Register<CameraShake>();
  engine::ComponentRegistry::Register<CameraFocus>();
  engine::ComponentRegistry::Register<CameraFollow>();
  engine::ComponentRegistry::Register<UI::Canvas3D>();
  // The engine's camera, which the rigs carry (no engine registration names it).
  engine::ComponentRegistry::Register<engine::Camera>();
}

}  // namespace Game::Camera
