// The "scroll" input event: the mouse moves onto a named object or a position and its wheel turns.
#include <memory>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "app/gameclient/input/input_script_target.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

// Turns a "scroll" member into an action that places the mouse and then turns its wheel.
// ParseScrollEvent checks the fields once and stores the target unresolved; Apply resolves it when
// the event runs, so a named object is located where it is in that frame.
class ScrollAction : public InputAction {
 public:
  ScrollAction(InputTarget target, float notches) : target_(std::move(target)), notches_(notches) {}

  void Apply(std::uint64_t) const override {
    engine::InputFeed& feed = engine::Engine::Current().input().feed();
    // The mouse moves before the wheel turns. When Resolve throws, neither call reaches the feed.
    feed.MoveMouse(target_.Resolve("scroll"));
    feed.Scroll(notches_);
  }

 private:
  InputTarget target_;
  float notches_;
};

}  // namespace

std::unique_ptr<InputAction> ParseScrollEvent(const rapidjson::Value& value, std::string* error) {
  const KindFields fields(value, "scroll", R"({"on": "Canvas/List", "notches": -2})", {"on", "notches"}, error);
  float notches = 0;
  if (!fields.ok() || !fields.Number("notches", &notches)) return nullptr;
  InputTarget target;
  if (!ReadTargetMember(value, fields, "on", &target)) return nullptr;
  return std::make_unique<ScrollAction>(std::move(target), notches);
}

}  // namespace gameclient
