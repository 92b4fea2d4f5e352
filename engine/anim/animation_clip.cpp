// AnimationClip: wrap mode names, ordered events and posing an object at a time.
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/anim/animation_pose.h"

namespace engine {

namespace {
constexpr std::array<std::pair<WrapMode, const char*>, 5> kWrapModeNames{{
    {WrapMode::Default, "Default"},
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"},
}};
}  // namespace

// *mode is written only on a match, so a caller's default survives an unknown name. The match is
// exact, including case.
bool WrapModeFromName(std::string_view name, WrapMode* mode) {
  for (const auto& [value, text] : kWrapModeNames) {
    if (name == text) {
      *mode = value;
      return true;
    }
  }
  return false;
}

const char* WrapModeName(WrapMode mode) {
  for (const auto& [value, text] : kWrapModeNames) {
    if (value == mode) return text;
  }
  // Reached only for a value that is not in the table.
  return "Default";
}

// A negative length becomes 0.
AnimationClip::AnimationClip(std::string name, float length, float frame_rate, WrapMode wrap_mode)
    : length_(std::max(length, 0.0f)), frame_rate_(frame_rate), wrap_mode_(wrap_mode) {
  SetName(std::move(name));
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // upper_bound finds the first later event, so equal times keep their adding order: with events
  // at 0.5 and 1, another at 1 goes in at index 2.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float time, const AnimationEvent& e) { return time < e.time; });
  events_.insert(at, std::move(event));
}

void AnimationClip::SampleAnimation(GameObject& target, float time) const {
  // A blend of one clip: full weight, on layer 0.
  PoseBlender pose;
  pose.Add(target, *this, time, 1, 0);
  pose.Apply();
}

}  // namespace engine
