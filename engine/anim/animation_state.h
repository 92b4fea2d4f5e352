// AnimationState: one clip of an Animation component and how it plays there (time, speed, weight,
// wrap mode, layer). The clip is shared; the state is the Animation's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

class AnimationState {
 public:
  AnimationState(std::shared_ptr<AnimationClip> clip, std::string name);

  const std::string& name() const { return name_; }
  AnimationClip* clip() const { return clip_.get(); }
  const std::shared_ptr<AnimationClip>& sharedClip() const { return clip_; }

  // Negative plays backwards; 0 holds the time where it is and fires no events.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Seconds into the clip. Looping and ping-pong states count on past the length.
  float time() const { return time_; }
  // An event at exactly the new time still fires when the state next advances.
  void SetTime(float time);
  float normalizedTime() const;
  void SetNormalizedTime(float normalized);
  float weight() const { return weight_; }
  // Cancels a fade in progress.
  void SetWeight(float weight);
  // An enabled state advances and poses its object.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Default follows the clip's mode.
  WrapMode wrapMode() const { return wrap_mode_; }
  void SetWrapMode(WrapMode mode) { wrap_mode_ = mode; }
  // The mode that applies: the state's own, else the clip's, else Once.
  WrapMode effectiveWrapMode() const;
  float length() const { return clip_->length(); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The time within [0, length] that the pose is taken at.
  float localTime() const;

  // Ramps the weight to `target` over `seconds`; a state faded to 0 is disabled.
  void FadeTo(float target, float seconds);
  bool fading() const { return fade_rate_ > 0; }

  // Moves time on by delta × speed and appends the events it passed, in the order passed. Returns
  // true when a Once state reached its end (the caller stops it after posing it there).
  bool Advance(float delta, std::vector<AnimationEvent>* passed);
  // Moves a fade on by delta seconds.
  void AdvanceFade(float delta);

  // Back to the start, disabled, weight 0.
  void Rewind();

 private:
  std::shared_ptr<AnimationClip> clip_;
  std::string name_;
  float speed_ = 1;
  float time_ = 0;
  float weight_ = 0;
  bool enabled_ = false;
  WrapMode wrap_mode_ = WrapMode::Default;
  int layer_ = 0;
  // The next advance counts an event at the current time as passed (set by SetTime and Rewind).
  bool include_current_time_ = true;
  float fade_target_ = 0;
  float fade_rate_ = 0;  // weight per second; 0 when not fading
};

}  // namespace engine
