// AnimationState: time, wrap modes, fades and which events a step of time passes.
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// More wraps than this in one frame are not walked (a tiny looping clip against a huge dt).
constexpr int kMaxWrapsPerStep = 10000;

// Appends the events between local times from and to, in the direction travelled. The end is always
// included; the start only when include_from (a fresh start, or the far side of a loop's jump).
void CollectEvents(const std::vector<AnimationEvent>& events, double from, double to, bool include_from,
                   std::vector<AnimationEvent>* passed) {
  if (to > from || (to == from && include_from)) {
    for (const AnimationEvent& e : events) {
      if ((e.time > from || (include_from && e.time == from)) && e.time <= to) passed->push_back(e);
    }
  } else if (to < from) {
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
      if ((e->time < from || (include_from && e->time == from)) && e->time >= to) passed->push_back(*e);
    }
  }
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip, std::string name)
    : clip_(std::move(clip)), name_(std::move(name)) {}

void AnimationState::SetTime(float time) {
  time_ = time;
  include_current_time_ = true;
}

float AnimationState::normalizedTime() const {
  const float length = clip_->length();
  return length > 0 ? time_ / length : 0.0f;
}

void AnimationState::SetNormalizedTime(float normalized) { SetTime(normalized * clip_->length()); }

void AnimationState::SetWeight(float weight) {
  weight_ = weight;
  fade_rate_ = 0;
}

WrapMode AnimationState::effectiveWrapMode() const {
  if (wrap_mode_ != WrapMode::Default) return wrap_mode_;
  if (clip_->wrapMode() != WrapMode::Default) return clip_->wrapMode();
  return WrapMode::Once;
}

float AnimationState::localTime() const {
  const double length = clip_->length();
  if (length <= 0) return 0;
  const WrapMode mode = effectiveWrapMode();
  if (mode == WrapMode::Loop) {
    const double wrapped = std::fmod(static_cast<double>(time_), length);
    return static_cast<float>(wrapped < 0 ? wrapped + length : wrapped);
  }
  if (mode == WrapMode::PingPong) {
    double cycle = std::fmod(static_cast<double>(time_), 2 * length);
    if (cycle < 0) cycle += 2 * length;
    return static_cast<float>(cycle <= length ? cycle : 2 * length - cycle);
  }
  return std::clamp(time_, 0.0f, clip_->length());
}

bool AnimationState::Advance(float delta, std::vector<AnimationEvent>* passed) {
  const double step = static_cast<double>(delta) * speed_;
  if (step == 0) return false;
  const std::vector<AnimationEvent>& events = clip_->events();
  const double length = clip_->length();
  const WrapMode mode = effectiveWrapMode();
  bool include = include_current_time_;
  include_current_time_ = false;

  if (length <= 0 || mode == WrapMode::Once || mode == WrapMode::ClampForever) {
    const double from = std::clamp(static_cast<double>(time_), 0.0, length);
    const double to = std::clamp(from + step, 0.0, length);
    CollectEvents(events, from, to, include, passed);
    time_ = static_cast<float>(to);
    const bool at_end = step > 0 ? to >= length : to <= 0;
    return at_end && mode != WrapMode::ClampForever && length > 0;
  }

  // Loop and PingPong count time on across cycles of `length`; walk it one cycle (or half) at a time.
  const double start = time_;
  const double end = start + step;
  const bool forward = step > 0;
  double cycle = std::floor(start / length);
  double at = start;
  for (int wraps = 0; wraps < kMaxWrapsPerStep; ++wraps) {
    const double cycle_start = cycle * length;
    const double cycle_end = cycle_start + length;
    const double piece_end = forward ? std::min(end, cycle_end) : std::max(end, cycle_start);
    if (mode == WrapMode::Loop) {
      CollectEvents(events, std::clamp(at - cycle_start, 0.0, length), std::clamp(piece_end - cycle_start, 0.0, length),
                    include, passed);
    } else {
      // Even half-cycles run the clip forwards, odd ones backwards.
      const bool even = std::fmod(std::fabs(cycle), 2.0) == 0;
      auto local = [&](double t) { return std::clamp(even ? t - cycle_start : cycle_end - t, 0.0, length); };
      CollectEvents(events, local(at), local(piece_end), include, passed);
    }
    if (forward ? end < cycle_end : end >= cycle_start) break;
    // The cycle boundary, seen from the next cycle: a loop jumps to the clip's other end, whose events
    // then count; ping-pong turns where it is.
    at = forward ? cycle_end : cycle_start;
    cycle += forward ? 1 : -1;
    include = mode == WrapMode::Loop;
  }
  time_ = static_cast<float>(end);
  return false;
}

void AnimationState::FadeTo(float target, float seconds) {
  if (seconds <= 0 || weight_ == target) {
    SetWeight(target);
    if (target <= 0) Rewind();
    return;
  }
  fade_target_ = target;
  fade_rate_ = std::fabs(target - weight_) / seconds;
}

void AnimationState::AdvanceFade(float delta) {
  if (fade_rate_ <= 0 || delta <= 0) return;
  const float change = fade_rate_ * delta;
  if (std::fabs(fade_target_ - weight_) <= change) {
    weight_ = fade_target_;
    fade_rate_ = 0;
    if (weight_ <= 0) Rewind();
  } else {
    weight_ += weight_ < fade_target_ ? change : -change;
  }
}

void AnimationState::Rewind() {
  time_ = 0;
  weight_ = 0;
  fade_rate_ = 0;
  enabled_ = false;
  include_current_time_ = true;
}

}  // namespace engine
