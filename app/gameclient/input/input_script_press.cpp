// The "press" and "release" input events: a finger goes down on, or comes up at, a named object or
// a position. A release with a target moves the finger there first, in the same frame.
#include <memory>
#include <optional>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "app/gameclient/input/input_script_target.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

class PressAction : public InputAction {
 public:
  PressAction(bool press, int finger, std::optional<InputTarget> target)
      : press_(press), finger_(finger), target_(std::move(target)) {}

  void Apply(std::uint64_t) const override {
    engine::InputFeed& feed = engine::Engine::Current().input().feed();
    if (press_) {
      feed.BeginTouch(finger_, target_->Resolve("press"));
      return;
    }
    if (target_) feed.MoveTouch(finger_, target_->Resolve("release on"));
    feed.EndTouch(finger_);
  }

 private:
  bool press_;
  int finger_;
  std::optional<InputTarget> target_;  // always set for a press
};

// "kind": a target, or {"on": target, "finger": N} ("on" optional for a release).
std::unique_ptr<InputAction> ParsePressOrRelease(const rapidjson::Value& value, bool press, std::string* error) {
  const char* kind = press ? "press" : "release";
  const std::string shape = std::string(InputTarget::kShape) + R"(, or {"on": ..., "finger": 0})";
  InputTarget target;
  if (!value.IsObject()) {
    if (!InputTarget::Read(value, &target)) {
      *error = "\"" + std::string(kind) + "\" must be " + shape;
      return nullptr;
    }
    return std::make_unique<PressAction>(press, 0, target);
  }
  const KindFields fields(value, kind, shape, {"on", "finger"}, error);
  int finger = 0;
  if (!fields.ok() || !ReadFinger(fields, &finger)) return nullptr;
  if (!fields.Has("on")) {
    if (press) {
      fields.Fail("on", "is missing: a press needs " + std::string(InputTarget::kShape));
      return nullptr;
    }
    return std::make_unique<PressAction>(press, finger, std::nullopt);
  }
  if (!ReadTargetMember(value, fields, "on", &target)) return nullptr;
  return std::make_unique<PressAction>(press, finger, target);
}

}  // namespace

std::unique_ptr<InputAction> ParsePressEvent(const rapidjson::Value& value, std::string* error) {
  return ParsePressOrRelease(value, true, error);
}

std::unique_ptr<InputAction> ParseReleaseEvent(const rapidjson::Value& value, std::string* error) {
  return ParsePressOrRelease(value, false, error);
}

}  // namespace gameclient
