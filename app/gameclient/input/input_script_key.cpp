// The "key" input event: a key pressed, released, or held for some frames.
#include <memory>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

// Feeds key presses and releases to the engine's input, either singly or as a hold that spans
// frames. ParseKeyEvent reduces the three JSON forms to a key, a direction and a frame count.
// Apply then acts on the event's own frame, and for a hold Continue sends the matching release
// later.
class KeyAction : public InputAction {
 public:
  // frames_held 0: a single press (down) or release (!down); otherwise down now and up that many
  // frames later.
  KeyAction(engine::KeyCode key, bool down, std::uint64_t frames_held) : key_(key), down_(down), frames_held_(frames_held) {}

  void Apply(std::uint64_t) const override {
    if (down_) {
      Feed().KeyDown(key_);
    } else {
      Feed().KeyUp(key_);
    }
  }
  std::uint64_t followingFrames() const override { return frames_held_; }
  void Continue(std::uint64_t, std::uint64_t n) const override {
    // A hold of 30 begun on frame 12 goes down there and comes up on frame 42; the calls for n = 1
    // to 29 do nothing.
    if (n == frames_held_) Feed().KeyUp(key_);
  }

 private:
  static engine::InputFeed& Feed() { return engine::Engine::Current().input().feed(); }

  engine::KeyCode key_;
  bool down_;
  std::uint64_t frames_held_;
};

}  // namespace

std::unique_ptr<InputAction> ParseKeyEvent(const rapidjson::Value& value, std::string* error) {
  constexpr char kShape[] = R"(one of {"down": "W"}, {"up": "W"}, {"hold": "W", "frames": 30})";
  const KindFields fields(value, "key", kShape, {"down", "up", "hold", "frames"}, error);
  if (!fields.ok()) return nullptr;
  // The flags add up as 0 or 1 each, so {"down": "W", "up": "W"} gives 2 and a lone "frames" gives
  // 0, and both are refused.
  const int actions = fields.Has("down") + fields.Has("up") + fields.Has("hold");
  if (actions != 1) {
    *error = std::string("\"key\" must be ") + kShape;
    return nullptr;
  }
  engine::KeyCode key{};
  if (fields.Has("hold")) {
    std::uint64_t frames = 0;
    if (!fields.Key("hold", &key) || !ReadFrames(fields, &frames)) return nullptr;
    return std::make_unique<KeyAction>(key, true, frames);
  }
  // Refused rather than ignored, because a single press has no later frame for the count to act
  // on.
  if (fields.Has("frames")) {
    *error = "\"key\" takes \"frames\" with \"hold\" only";
    return nullptr;
  }
  const bool down = fields.Has("down");
  if (!fields.Key(down ? "down" : "up", &key)) return nullptr;
  // Zero held frames makes followingFrames() 0, so no Continue call follows and a "down" stays
  // down until another event releases the key.
  return std::make_unique<KeyAction>(key, down, 0);
}

}  // namespace gameclient
