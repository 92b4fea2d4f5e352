// The input state: roll-over at the start of a frame, applying fed events, and the queries.
#include "engine/input/input_state.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Keeps one frame's picture of touches, mouse and keys. BeginFrame clears what belonged to the
// last frame, replays the queued events through Apply and returns a window during which Feed
// applies events directly; outside it Feed queues them. The queries only read what Apply and
// RollOver left behind. touches_ and touch_changed_at_ are parallel vectors, so a push or erase on
// one must be matched on the other.
bool IsOver(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }

void CheckButton(int button) {
  if (button < 0 || button >= kMouseButtonCount) {
    throw std::out_of_range("mouse button " + std::to_string(button) + " does not exist (0, 1 or 2)");
  }
}
}  // namespace

const Touch& InputState::touch(int index) const {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range("touch index " + std::to_string(index) + " is out of range (" + std::to_string(touchCount()) +
                            " touches)");
  }
  // The reference points into touches_, so a touch that begins or a roll-over that removes one can
  // invalidate it.
  return touches_[static_cast<std::size_t>(index)];
}

bool InputState::mouseButton(int button) const {
  CheckButton(button);
  return buttons_held_.test(button);
}
bool InputState::mouseButtonDown(int button) const {
  CheckButton(button);
  return buttons_down_.test(button);
}
bool InputState::mouseButtonUp(int button) const {
  CheckButton(button);
  return buttons_up_.test(button);
}

float InputState::axis(const std::string& name) const {
  const auto pair = [this](KeyCode plus, KeyCode plus_arrow, KeyCode minus, KeyCode minus_arrow) {
    // Two bools subtract to an int: D and RightArrow together still give 1, and D with A gives 1 -
    // 1 = 0.
    return static_cast<float>((key(plus) || key(plus_arrow)) - (key(minus) || key(minus_arrow)));
  };
  if (name == "Mouse X") return mouse_delta_.x * kAxisScale;
  if (name == "Mouse Y") return mouse_delta_.y * kAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_ * kAxisScale;
  if (name == "Horizontal") return pair(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
  if (name == "Vertical") return pair(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
  throw std::invalid_argument("input axis \"" + name +
                              "\" does not exist (Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal, Vertical)");
}

InputState::LiveWindow InputState::BeginFrame(double unscaledTime) {
  // Set before any event is applied, since ApplyTouch stamps touches and taps with it; all changes
  // of one frame share this time.
  now_ = unscaledTime;
  RollOver();
  std::vector<Event> due;
  // The swap empties queued_ before the replay, so each event is applied once.
  due.swap(queued_);
  for (const Event& event : due) Apply(event);
  // The window cannot be copied, so it is built directly in the caller's object. live_ turns true
  // only here, after the replay, and false again when that object is destroyed; the caller must
  // keep it for as long as feeds should apply at once.
  return LiveWindow(*this);
}

void InputState::RollOver() {
  // Runs from the back so that an erase shifts only entries already visited, and drops the same
  // index from both vectors to keep them paired.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    if (IsOver(touches_[i])) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touch_changed_at_.erase(touch_changed_at_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
  // Only the one-frame flags clear. The held sets, the mouse position and last_tap_ carry over, so
  // a button kept down still reads as held after its down flag is gone.
  buttons_down_.reset();
  buttons_up_.reset();
  keys_down_.reset();
  keys_up_.reset();
  mouse_delta_ = {};
  scroll_ = 0;
}

void InputState::Feed(const Event& event) {
  if (live_) {
    Apply(event);
  } else {
    queued_.push_back(event);
  }
}

Touch* InputState::LiveTouch(int fingerId) {
  // A finger that ends and begins again in one frame has two touches here with the same id.
  // Skipping the one that is over sends later events to the newer touch.
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [fingerId](const Touch& t) { return t.fingerId == fingerId && !IsOver(t); });
  return it == touches_.end() ? nullptr : &*it;
}

void InputState::ApplyTouch(const Event& event) {
  if (event.kind == EventKind::BeginTouch) {
    Touch touch;
    touch.fingerId = event.id;
    touch.position = event.position;
    // Example: a touch with tapCount 1 ended at time 2.0. One that begins at 2.4 within 40 pixels
    // of it gets 2, since 0.4 <= 0.5; one that begins at 2.6 gets 1.
    const bool repeats = last_tap_.valid && now_ - last_tap_.time <= kMultiTapSeconds &&
                         (event.position - last_tap_.position).Magnitude() <= kMultiTapPixels;
    touch.tapCount = repeats ? last_tap_.count + 1 : 1;
    touches_.push_back(touch);
    touch_changed_at_.push_back(now_);
    return;
  }
  Touch* touch = LiveTouch(event.id);
  if (!touch) return;  // the feed checked it is down
  // The touch's offset in touches_ is also its index in the parallel vector.
  double& changed_at = touch_changed_at_[static_cast<std::size_t>(touch - touches_.data())];
  if (changed_at != now_) {  // a second change in one frame keeps the frame's interval
    touch->deltaTime = static_cast<float>(now_ - changed_at);
    changed_at = now_;
  }
  switch (event.kind) {
    case EventKind::MoveTouch:
      // Movement adds up within the frame: moves of 3 and then 4 pixels to the right report 7.
      touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
      touch->position = event.position;
      // A touch keeps Began through its first frame, however it moves in it.
      if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      break;
    case EventKind::EndTouch:
      touch->phase = TouchPhase::Ended;
      // The end event carries no position, so the tap is remembered where the touch last was.
      last_tap_ = {true, touch->position, now_, touch->tapCount};
      break;
    default:
      touch->phase = TouchPhase::Canceled;
      // Cancelling also forgets any earlier tap, so the next touch starts again at 1.
      last_tap_ = {};
      break;
  }
}

void InputState::Apply(const Event& event) {
  const auto key = static_cast<std::size_t>(event.id);
  switch (event.kind) {
    case EventKind::BeginTouch:
    case EventKind::MoveTouch:
    case EventKind::EndTouch:
    case EventKind::CancelTouch:
      ApplyTouch(event);
      break;
    case EventKind::MouseDown:
      buttons_held_.set(key);
      buttons_down_.set(key);
      break;
    case EventKind::MouseUp:
      // The down flag stays set, so a press and release within one frame report both down and up
      // while held reads false.
      buttons_held_.reset(key);
      buttons_up_.set(key);
      break;
    case EventKind::MoveMouse:
      mouse_delta_ = mouse_delta_ + (event.position - mouse_position_);
      mouse_position_ = event.position;
      break;
    case EventKind::Scroll:
      scroll_ += event.amount;
      break;
    case EventKind::KeyDown:
      keys_held_.set(key);
      keys_down_.set(key);
      break;
    case EventKind::KeyUp:
      keys_held_.reset(key);
      keys_up_.set(key);
      break;
  }
}

}  // namespace engine
