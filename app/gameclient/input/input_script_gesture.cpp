// The "drag" and "pinch" input events: fingers that begin, move in equal steps over some frames,
// and end. A drag's ends may be named objects, placed when the drag begins.
#include <memory>
#include <vector>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "app/gameclient/input/input_script_target.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

struct Stroke {
  int finger;
  InputTarget from;
  InputTarget to;
};

struct PlacedStroke {
  int finger;
  engine::Vector2 from;
  engine::Vector2 to;
};

// Frame 0 begins every stroke at its start, frames 1 .. frames move each a step on (the last onto
// its end), and the frame after ends them.
class StrokesAction : public InputAction {
 public:
  StrokesAction(std::vector<Stroke> strokes, std::uint64_t frames) : strokes_(std::move(strokes)), frames_(frames) {}

  void Apply(std::uint64_t) const override {
    placed_.clear();
    for (const Stroke& s : strokes_) placed_.push_back({s.finger, s.from.Resolve("drag"), s.to.Resolve("drag to")});
    for (const PlacedStroke& s : placed_) Feed().BeginTouch(s.finger, s.from);
  }
  std::uint64_t followingFrames() const override { return frames_ + 1; }
  void Continue(std::uint64_t, std::uint64_t n) const override {
    for (const PlacedStroke& s : placed_) {
      if (n <= frames_) {
        // The last step lands on the end exactly, whatever the rounding of the ones before it.
        const float t = static_cast<float>(n) / static_cast<float>(frames_);
        Feed().MoveTouch(s.finger, n == frames_ ? s.to : s.from + (s.to - s.from) * t);
      } else {
        Feed().EndTouch(s.finger);
      }
    }
  }

 private:
  static engine::InputFeed& Feed() { return engine::Engine::Current().input().feed(); }

  std::vector<Stroke> strokes_;
  std::uint64_t frames_;
  mutable std::vector<PlacedStroke> placed_;  // where the strokes were placed when they began
};

}  // namespace

std::unique_ptr<InputAction> ParseDragEvent(const rapidjson::Value& value, std::string* error) {
  const KindFields fields(value, "drag",
                          R"({"finger": 0, "from": [x, y] or "Canvas/Card", "to": [x, y] or "Canvas/Slot", "frames": 10})",
                          {"finger", "from", "to", "frames"}, error);
  Stroke stroke{};
  std::uint64_t frames = 0;
  if (!fields.ok() || !ReadFinger(fields, &stroke.finger) || !ReadTargetMember(value, fields, "from", &stroke.from) ||
      !ReadTargetMember(value, fields, "to", &stroke.to) || !ReadFrames(fields, &frames)) {
    return nullptr;
  }
  return std::make_unique<StrokesAction>(std::vector<Stroke>{stroke}, frames);
}

std::unique_ptr<InputAction> ParsePinchEvent(const rapidjson::Value& value, std::string* error) {
  const KindFields fields(value, "pinch", R"({"center": [x, y], "from": 100, "to": 300, "frames": 10})",
                          {"center", "from", "to", "frames"}, error);
  engine::Vector2 center;
  float from = 0, to = 0;
  std::uint64_t frames = 0;
  if (!fields.ok() || !fields.Point("center", &center) || !fields.Number("from", &from) || !fields.Number("to", &to) ||
      !ReadFrames(fields, &frames)) {
    return nullptr;
  }
  for (const auto& [member, distance] : {std::pair{"from", from}, std::pair{"to", to}}) {
    if (distance < 0) {
      fields.Fail(member, "must not be negative (a distance in pixels)");
      return nullptr;
    }
  }
  const engine::Vector2 half_from{from / 2, 0}, half_to{to / 2, 0};
  return std::make_unique<StrokesAction>(
      std::vector<Stroke>{{0, InputTarget(center - half_from), InputTarget(center - half_to)},
                          {1, InputTarget(center + half_from), InputTarget(center + half_to)}},
      frames);
}

}  // namespace gameclient
