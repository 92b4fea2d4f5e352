// The "mouse" input event: a button pressed or released, the pointer moved, or the wheel scrolled.
#include <memory>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

// Applies one change to the mouse: a button, the pointer's position or the wheel. ParseMouseEvent
// accepts an object with a single member, reads its value by that member's name and stores the
// result with the matching MouseChange. Apply switches on that tag and makes one call on the
// engine's input feed, all within the event's own frame.
enum class MouseChange { Down, Up, Move, Scroll };

class MouseAction : public InputAction {
 public:
  MouseAction(MouseChange change, int button, engine::Vector2 position, float notches)
      : change_(change), button_(button), position_(position), notches_(notches) {}

  void Apply(std::uint64_t) const override {
    engine::InputFeed& feed = engine::Engine::Current().input().feed();
    switch (change_) {
      case MouseChange::Down:
        feed.MouseDown(button_);
        break;
      case MouseChange::Up:
        feed.MouseUp(button_);
        break;
      case MouseChange::Move:
        feed.MoveMouse(position_);
        break;
      case MouseChange::Scroll:
        feed.Scroll(notches_);
        break;
    }
  }

 private:
  MouseChange change_;
  int button_;
  engine::Vector2 position_;
  float notches_;
};

}  // namespace

std::unique_ptr<InputAction> ParseMouseEvent(const rapidjson::Value& value, std::string* error) {
  constexpr char kShape[] = R"(one of {"down": 0}, {"up": 0}, {"move": [x, y]}, {"scroll": 1.5})";
  const KindFields fields(value, "mouse", kShape, {"down", "up", "move", "scroll"}, error);
  if (!fields.ok()) return nullptr;
  // Counting members rather than names also refuses a repeated one: {"down": 0, "down": 1} counts
  // as 2. An empty object fails here too, so MemberBegin below has a member to point at.
  if (value.MemberCount() != 1) {
    *error = std::string("\"mouse\" must have exactly one member: ") + kShape;
    return nullptr;
  }
  const std::string_view member = value.MemberBegin()->name.GetString();
  std::uint64_t button = 0;
  engine::Vector2 position;
  float notches = 0;
  MouseChange change{};
  if (member == "down" || member == "up") {
    // Button numbers start at 0, so the highest one allowed is the count less one. member.data()
    // can serve as a C string because the view covers the whole null-terminated name in the
    // document.
    if (!fields.WholeNumber(member.data(), 0, engine::kMouseButtonCount - 1, &button)) return nullptr;
    change = member == "down" ? MouseChange::Down : MouseChange::Up;
  } else if (member == "move") {
    if (!fields.Point("move", &position)) return nullptr;
    change = MouseChange::Move;
  } else {
    // Only "scroll" can reach this branch, as the constructor has already refused names outside
    // the four allowed.
    if (!fields.Number("scroll", &notches)) return nullptr;
    change = MouseChange::Scroll;
  }
  // The values that do not belong to this change are passed along too, but Apply reads only the
  // one that change selects. The button is at most kMouseButtonCount - 1, so the cast keeps its
  // value.
  return std::make_unique<MouseAction>(change, static_cast<int>(button), position, notches);
}

}  // namespace gameclient
