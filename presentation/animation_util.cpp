// AnimationUtil: playing clips from key frames with end callbacks, resetting and looking up states.
#include "presentation/animation_util.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "presentation/animaiton_key_frame_events.h"

namespace Common::Utils {

namespace {

constexpr const char* kMissingArguments = "AddKeyFrameEvent every parms canot be nil!";

// A null anim is logged just like an unknown clip name, so callers need only test the result.
engine::AnimationState* StateOrLog(engine::Animation* anim, const std::string& name) {
  engine::AnimationState* state = anim ? anim->GetState(name) : nullptr;
  if (!state) engine::LogError("Animation {0} not exist!", name);
  return state;
}

// Reuses the component already on the object, so callbacks registered earlier stay together with
// new ones.
AnimaitonKeyFrameEvents& KeyFrameEventsOf(engine::GameObject& obj) {
  auto* events = obj.GetComponent<AnimaitonKeyFrameEvents>();
  return events ? *events : *obj.AddComponent<AnimaitonKeyFrameEvents>();
}

}  // namespace

// Looks up the state, scans the clip's events once for the start time and an existing end event,
// starts the clip, then registers cb.
void AnimationUtil::Play(engine::Animation* anim, const std::string& name, Callback cb, float speed,
                         const std::string& keyFrameName) {
  engine::AnimationState* state = StateOrLog(anim, name);
  if (!state) return;
  // For clip "run", speed 1 gives "run_anim_end_callback", while speeds 0 and -1 give
  // "run_anim_start_callback".
  const std::string key = name + (speed > 0 ? "_anim_end_callback" : "_anim_start_callback");
  engine::AnimationClip& clip = *state->clip();
  float start = 0;
  bool has_end_event = false;
  for (const engine::AnimationEvent& event : clip.events()) {
    // The scan does not stop at a match, so with two key frames of the same name the later one in
    // the list sets the start.
    if (event.functionName == "AddKeyFrameName" && event.stringParameter == keyFrameName) start = event.time;
    if (event.functionName == "Event2Lua" && event.stringParameter == key) has_end_event = true;
  }
  state->SetSpeed(speed);
  state->SetTime(start);
  anim->Play(name);
  if (!has_end_event && !cb) return;
  // The end event sits on the shared clip, possibly put there for another object, so this object
  // gets a receiver even when it has no cb.
  AnimaitonKeyFrameEvents& events = KeyFrameEventsOf(*anim->gameObject());
  if (!cb) return;
  // A forward play of a 2-second clip puts the event at time 2, other speeds at 0. The check
  // before it keeps repeated plays from piling up duplicates.
  if (!has_end_event) clip.AddEvent({speed > 0 ? clip.length() : 0.0f, "Event2Lua", key, 0, 0});
  events.AddEvent(key, std::move(cb));
}

void AnimationUtil::GotoAndPlay(engine::Animation* anim, const std::string& name, const std::string& keyFrameName,
                                Callback cb) {
  Play(anim, name, std::move(cb), 1, keyFrameName);
}

void AnimationUtil::GotoAndStop(engine::Animation* anim, const std::string& name, const std::string& keyFrameName,
                                Callback cb) {
  Play(anim, name, std::move(cb), 0, keyFrameName);
}

void AnimationUtil::AddKeyFrameEvent(engine::Animation* anim, const std::string& key, Callback cb) {
  if (!cb || key.empty() || !anim) {
    engine::LogError(kMissingArguments);
    return;
  }
  KeyFrameEventsOf(*anim->gameObject()).AddEvent(key, std::move(cb));
}

// Unlike AddKeyFrameEvent, an empty cb is let through, because AddEvent treats it as a removal.
void AnimationUtil::AddKeyFrameEventOnObj(engine::GameObject* obj, const std::string& key, Callback cb) {
  if (key.empty() || !obj) {
    engine::LogError(kMissingArguments);
    return;
  }
  KeyFrameEventsOf(*obj).AddEvent(key, std::move(cb));
}

void AnimationUtil::Reset(engine::Animation* anim, const std::string& name) {
  engine::AnimationState* state = StateOrLog(anim, name);
  if (!state) return;
  state->SetTime(0);
  // Sampling poses the enabled states: this one takes part at full weight for the one sample.
  state->SetEnabled(true);
  state->SetWeight(1);
  anim->Sample();
  // Disabled again after the sample, so that the state does not go on playing from time 0.
  state->SetEnabled(false);
}

std::tuple<bool, std::string> AnimationUtil::GetFirstClipName(engine::Animation* anim) {
  engine::AnimationState* first = anim ? anim->GetStateAt(0) : nullptr;
  if (!first) return {false, ""};
  return {true, first->name()};
}

// Unlike Play and Reset, a null anim gives null without a log line.
std::shared_ptr<engine::AnimationState> AnimationUtil::GetAnimationState(engine::Animation* anim,
                                                                         const std::string& name) {
  return anim ? anim->SharedState(name) : nullptr;
}

}  // namespace Common::Utils
