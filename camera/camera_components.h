// Registers the camera controls' component types, so object templates and scenes can name them.
#pragma once

namespace Game::Camera {

// CameraMove, CameraShake, CameraFocus and CameraFollow, and the Canvas3D the follow camera keeps in
// order. Idempotent.
void RegisterCameraComponents();

}  // namespace Game::Camera
