// The "drag" and "pinch" input events: fingers that begin, move in equal steps over some frames,
// and end.
#include <memory>
#include <vector>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

struct Stroke {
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
    for (const Stroke& s : strokes_) Feed().BeginTouch(s.finger, s.from);
  }
  std::uint64_t followingFrames() const override { return frames_ + 1; }
  void Continue(std::uint64_t, std::uint64_t n) const override {
    for (const Stroke& s : strokes_) {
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
};

}  // namespace

std::unique_ptr<InputAction> ParseDragEvent(const rapidjson::Value& value, std::string* error) {
  const KindFields fields(value, "drag", R"({"finger": 0, "from": [x, y], "to": [x, y], "frames": 10})",
                          {"finger", "from", "to", "frames"}, error);
  Stroke stroke{};
  std::uint64_t frames = 0;
  if (!fields.ok() || !ReadFinger(fields, &stroke.finger) || !fields.Point("from", &stroke.from) ||
      !fields.Point("to", &stroke.to) || !ReadFrames(fields, &frames)) {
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
      std::vector<Stroke>{{0, center - half_from, center - half_to}, {1, center + half_from, center + half_to}}, frames);
}

}  // namespace gameclient
