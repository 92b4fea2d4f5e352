// The Input facade: every call reads the current engine's input state.
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
// Forwards each static Input call to the input state of the engine that is current at the moment
// of the call, looked up afresh each time. Range and name checks, and the exceptions they throw,
// come from InputState; the mouse position alone is reshaped, from two components to three.
const InputState& State() { return Engine::Current().input(); }
}  // namespace

int Input::touchCount() { return State().touchCount(); }
Touch Input::GetTouch(int index) { return State().touch(index); }
bool Input::GetMouseButton(int button) { return State().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().mouseButtonUp(button); }
Vector3 Input::mousePosition() {
  const Vector2 p = State().mousePosition();
  return {p.x, p.y, 0};
}
float Input::GetAxis(const std::string& name) { return State().axis(name); }
bool Input::GetKey(KeyCode key) { return State().key(key); }
bool Input::GetKeyDown(KeyCode key) { return State().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().keyUp(key); }

}  // namespace engine
