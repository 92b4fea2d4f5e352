// The input state an engine owns (Engine::input()): touches, mouse, keys and the axes built on them,
// and the feed that tests and `gameclient run --input` drive it with.
//
// Frames: in step 1 of Engine::Step, after time advances and before the Input-stage systems, the
// state rolls over — a touch that ended or was cancelled last frame is removed, every other touch
// becomes Stationary with zero delta, the down/up flags of buttons and keys clear and so do the mouse
// movement and scroll of the frame — and then the events fed since the last frame are applied in
// the order they were fed. Events fed while the Input-stage systems run (the --input player) apply
// at once, to the frame being stepped; events fed at any other time wait for the next roll-over.
//
// Axes: "Mouse X" / "Mouse Y" are the mouse movement of this frame in pixels × 0.1; "Mouse
// ScrollWheel" is the notches scrolled this frame × 0.1; "Horizontal" is +1 while D or RightArrow is
// held, -1 while A or LeftArrow is, 0 with both or neither; "Vertical" likewise with W / UpArrow and
// S / DownArrow.
//
// Taps: a touch that begins within kMultiTapSeconds of the previous touch ending (not cancelled) and
// within kMultiTapPixels of where it ended counts one more tap than it; any other touch counts 1.
#pragma once

#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin lower-left
  Vector2 deltaPosition;  // movement since the last frame
  float deltaTime = 0;    // seconds between the touch's last two recorded changes (0 on its first frame)
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

inline constexpr int kMouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle

class InputState;

// Feeds events into an InputState. A feed that contradicts what was fed before — beginning a finger
// that is down, moving, ending or cancelling one that is not, pressing a button or key that is held,
// releasing one that is not, a mouse button other than 0, 1 or 2 — throws std::invalid_argument
// naming it, and changes nothing.
class InputFeed {
 public:
  explicit InputFeed(InputState& state) : state_(state) {}
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  void BeginTouch(int fingerId, Vector2 pos);
  void MoveTouch(int fingerId, Vector2 pos);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  void MouseDown(int button);
  void MouseUp(int button);
  void MoveMouse(Vector2 pos);
  void Scroll(float notches);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);

 private:
  // What is down as fed so far, queued events included: feeds are checked against this, so a
  // mistake throws at the call that made it rather than at the next roll-over.
  std::set<int> fingers_down_;
  std::bitset<kMouseButtonCount> buttons_down_;
  std::bitset<kKeyCodeCount> keys_down_;
  InputState& state_;
};

class InputState {
 public:
  static constexpr double kMultiTapSeconds = 0.5;
  static constexpr float kMultiTapPixels = 40;
  static constexpr float kAxisScale = 0.1f;

  InputState() = default;
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  InputFeed& feed() { return feed_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside 0 .. touchCount() - 1.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // Buttons 0 (primary), 1 (secondary), 2 (middle); any other throws std::out_of_range.
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mouse_position_; }
  Vector2 mouseDelta() const { return mouse_delta_; }
  float scrollDelta() const { return scroll_; }

  bool key(KeyCode key) const { return keys_held_.test(Index(key)); }
  bool keyDown(KeyCode key) const { return keys_down_.test(Index(key)); }
  bool keyUp(KeyCode key) const { return keys_up_.test(Index(key)); }

  // The named axis (see the top of this file); any other name throws std::invalid_argument.
  float axis(const std::string& name) const;

  // Step 1 of Engine::Step: rolls the state over to a new frame at unscaledTime and applies the
  // events fed since the last frame. Until the returned window closes, fed events apply at once.
  class LiveWindow {
   public:
    explicit LiveWindow(InputState& state) : state_(state) { state_.live_ = true; }
    ~LiveWindow() { state_.live_ = false; }
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

   private:
    InputState& state_;
  };
  [[nodiscard]] LiveWindow BeginFrame(double unscaledTime);

 private:
  friend class InputFeed;
  enum class EventKind { BeginTouch, MoveTouch, EndTouch, CancelTouch, MouseDown, MouseUp, MoveMouse, Scroll, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    int id = 0;  // finger, button or key
    Vector2 position;
    float amount = 0;
  };
  struct LastTap {
    bool valid = false;
    Vector2 position;
    double time = 0;
    int count = 0;
  };

  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  void Feed(const Event& event);
  void Apply(const Event& event);
  void ApplyTouch(const Event& event);
  Touch* LiveTouch(int fingerId);
  void RollOver();

  std::vector<Touch> touches_;
  std::vector<double> touch_changed_at_;  // beside touches_: when each last changed
  LastTap last_tap_;
  std::bitset<kMouseButtonCount> buttons_held_, buttons_down_, buttons_up_;
  Vector2 mouse_position_;
  Vector2 mouse_delta_;
  float scroll_ = 0;
  std::bitset<kKeyCodeCount> keys_held_, keys_down_, keys_up_;
  std::vector<Event> queued_;
  double now_ = 0;
  bool live_ = false;
  InputFeed feed_{*this};
};

}  // namespace engine
