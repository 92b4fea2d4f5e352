// The "touch" input event: one touch of one finger begins, moves, ends or is cancelled.
#include <memory>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/engine.h"

namespace gameclient {

namespace {

// Injects a single step of a finger's touch into the engine's input feed. ParseTouchEvent maps the
// phase text to a Phase, reads the finger and reads a position only for the phases that use one;
// TouchAction keeps these values and picks the matching feed call when its frame comes. The
// position is fixed at parse time, with no object lookup.
enum class Phase { Begin, Move, End, Cancel };

class TouchAction : public InputAction {
 public:
  TouchAction(Phase phase, int finger, engine::Vector2 position) : phase_(phase), finger_(finger), position_(position) {}

  void Apply(std::uint64_t) const override {
    engine::InputFeed& feed = engine::Engine::Current().input().feed();
    switch (phase_) {
      case Phase::Begin:
        feed.BeginTouch(finger_, position_);
        break;
      case Phase::Move:
        feed.MoveTouch(finger_, position_);
        break;
      case Phase::End:
        feed.EndTouch(finger_);
        break;
      case Phase::Cancel:
        feed.CancelTouch(finger_);
        break;
    }
  }

 private:
  Phase phase_;
  int finger_;
  engine::Vector2 position_;
};

// Compares the whole text, case included, so "Begin" is refused. *out is written only on a match.
bool ParsePhase(const rapidjson::Value& value, Phase* out) {
  if (!value.IsString()) return false;
  const std::string_view text(value.GetString(), value.GetStringLength());
  constexpr std::pair<std::string_view, Phase> kPhases[] = {
      {"begin", Phase::Begin}, {"move", Phase::Move}, {"end", Phase::End}, {"cancel", Phase::Cancel}};
  for (const auto& [name, phase] : kPhases) {
    if (text == name) {
      *out = phase;
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<InputAction> ParseTouchEvent(const rapidjson::Value& value, std::string* error) {
  const KindFields fields(value, "touch", R"({"phase": "begin", "finger": 0, "x": 100, "y": 200})",
                          {"phase", "finger", "x", "y"}, error);
  if (!fields.ok()) return nullptr;
  Phase phase{};
  // FindMember may only be called on a JSON object, so the fields.ok() return has to stay ahead of
  // it.
  if (auto it = value.FindMember("phase"); it == value.MemberEnd() || !ParsePhase(it->value, &phase)) {
    fields.Fail("phase", "must be \"begin\", \"move\", \"end\" or \"cancel\"");
    return nullptr;
  }
  int finger = 0;
  if (!ReadFinger(fields, &finger)) return nullptr;
  engine::Vector2 position;
  // The phase must be known by now, because it decides whether x and y are read or refused.
  if (phase == Phase::Begin || phase == Phase::Move) {
    if (!fields.Number("x", &position.x) || !fields.Number("y", &position.y)) return nullptr;
  } else if (fields.Has("x") || fields.Has("y")) {
    *error = "\"touch\" takes \"x\" and \"y\" with \"begin\" and \"move\" only";
    return nullptr;
  }
  // For "end" and "cancel" the position is still the default one, which Apply does not use.
  return std::make_unique<TouchAction>(phase, finger, position);
}

}  // namespace gameclient
