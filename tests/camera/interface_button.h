// What the cameras' interface-block tests put under the pointer.
#pragma once

#include "engine/core/game_object.h"

namespace cameratest {

struct InterfaceButton {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* button = nullptr;
};

// An event system, a canvas with a raycaster, and on it a 400 × 400 button with an image at the
// lower left of the screen.
InterfaceButton MakeInterfaceButton();

}  // namespace cameratest
