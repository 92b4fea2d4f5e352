// Registers the camera controls' script classes: Game.Camera.CameraMove, CameraShake and CameraFocus
// (and the follow camera's classes) (camera_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterCameraApi(engine::lua::Registry& registry); }
