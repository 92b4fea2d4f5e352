// Input: the static facade gameplay code reads the current engine's input state through.
// The state, its frame semantics and the axes are described in engine/input/input_state.h; tests
// and `gameclient run --input` drive it through Engine::Current().input().feed().
#pragma once

#include <string>

#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);            // index out of range: throws std::out_of_range
  static bool GetMouseButton(int button);      // 0 primary, 1 secondary, 2 middle
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector3 mousePosition();              // pixels, z = 0
  // "Mouse X", "Mouse Y" (movement this frame in pixels × 0.1), "Mouse ScrollWheel" (notches this
  // frame × 0.1), "Horizontal", "Vertical" (-1, 0 or 1 from the held keys); unknown name: throws
  // std::invalid_argument.
  static float GetAxis(const std::string& name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // pressed this frame
  static bool GetKeyUp(KeyCode key);    // released this frame
};

}  // namespace engine
