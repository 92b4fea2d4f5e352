// The feed: checks each event against what was fed before, then hands it to the state.
#include <stdexcept>
#include <string>

#include "engine/input/input_state.h"

namespace engine {

namespace {
// Turns each call into an InputState event after checking it against the feed's own record of
// which fingers, buttons and keys are down. That record changes at feed time, while the state may
// hold the event back until its next frame, so a press and its release can both be fed between two
// frames and still be checked in order. The checks run before the event is handed on, so a refused
// call never reaches the state. Mouse moves and scrolls have nothing to contradict and go straight
// through.
std::string Finger(int fingerId) { return "finger " + std::to_string(fingerId); }

void CheckButton(int button) {
  if (button < 0 || button >= kMouseButtonCount) {
    throw std::invalid_argument("mouse button " + std::to_string(button) + " does not exist (0, 1 or 2)");
  }
}
}  // namespace

void InputFeed::BeginTouch(int fingerId, Vector2 pos) {
  if (fingers_down_.contains(fingerId)) throw std::invalid_argument(Finger(fingerId) + " is already down");
  fingers_down_.insert(fingerId);
  state_.Feed({InputState::EventKind::BeginTouch, fingerId, pos, 0});
}

void InputFeed::MoveTouch(int fingerId, Vector2 pos) {
  if (!fingers_down_.contains(fingerId)) throw std::invalid_argument(Finger(fingerId) + " is not down; it cannot move");
  state_.Feed({InputState::EventKind::MoveTouch, fingerId, pos, 0});
}

void InputFeed::EndTouch(int fingerId) {
  // erase returns how many ids it removed, 0 or 1 for a set, so one call both tests that the
  // finger is down and marks it up. The same id may begin again right after, even while this end
  // is still queued.
  if (!fingers_down_.erase(fingerId)) throw std::invalid_argument(Finger(fingerId) + " is not down; it cannot end");
  state_.Feed({InputState::EventKind::EndTouch, fingerId, {}, 0});
}

void InputFeed::CancelTouch(int fingerId) {
  if (!fingers_down_.erase(fingerId)) throw std::invalid_argument(Finger(fingerId) + " is not down; it cannot be cancelled");
  state_.Feed({InputState::EventKind::CancelTouch, fingerId, {}, 0});
}

void InputFeed::MouseDown(int button) {
  // Must come before the bitset is read: test throws std::out_of_range for a bad position, where
  // the feed promises std::invalid_argument.
  CheckButton(button);
  if (buttons_down_.test(button)) throw std::invalid_argument("mouse button " + std::to_string(button) + " is already down");
  buttons_down_.set(button);
  state_.Feed({InputState::EventKind::MouseDown, button, {}, 0});
}

void InputFeed::MouseUp(int button) {
  CheckButton(button);
  if (!buttons_down_.test(button)) throw std::invalid_argument("mouse button " + std::to_string(button) + " is not down");
  buttons_down_.reset(button);
  state_.Feed({InputState::EventKind::MouseUp, button, {}, 0});
}

void InputFeed::MoveMouse(Vector2 pos) { state_.Feed({InputState::EventKind::MoveMouse, 0, pos, 0}); }

void InputFeed::Scroll(float notches) { state_.Feed({InputState::EventKind::Scroll, 0, {}, notches}); }

void InputFeed::KeyDown(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  if (keys_down_.test(index)) throw std::invalid_argument("key " + std::string(KeyCodeName(key)) + " is already down");
  keys_down_.set(index);
  state_.Feed({InputState::EventKind::KeyDown, static_cast<int>(key), {}, 0});
}

void InputFeed::KeyUp(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  if (!keys_down_.test(index)) throw std::invalid_argument("key " + std::string(KeyCodeName(key)) + " is not down");
  keys_down_.reset(index);
  state_.Feed({InputState::EventKind::KeyUp, static_cast<int>(key), {}, 0});
}

}  // namespace engine
