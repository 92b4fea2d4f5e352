// Animation: states by name, play / cross-fade / stop, and each frame's advance, pose and events.
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animation_pose.h"
#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Animation::Animation() = default;
Animation::~Animation() = default;

// A null clip is ignored. A state of the same name is replaced in its slot, so GetStateAt indexes
// stay the same, but the old state's time and weight are not carried over.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  auto state = std::make_shared<AnimationState>(std::move(clip), name);
  for (auto& existing : states_) {
    if (existing->name() == name) {
      existing = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(states_, [&name](const std::shared_ptr<AnimationState>& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
  // The const overload does the search; casting const away is allowed because states_ holds
  // non-const states.
  return const_cast<AnimationState*>(std::as_const(*this).GetState(name));
}

const AnimationState* Animation::GetState(const std::string& name) const {
  for (const auto& state : states_) {
    if (state->name() == name) return state.get();
  }
  return nullptr;
}

std::shared_ptr<AnimationState> Animation::SharedState(const std::string& name) const {
  for (const auto& state : states_) {
    if (state->name() == name) return state;
  }
  return nullptr;
}

AnimationState* Animation::GetStateAt(int index) {
  if (index < 0 || index >= GetClipCount()) return nullptr;
  return states_[static_cast<size_t>(index)].get();
}

// Rewinds the layer's other states first, then enables this one at full weight without touching
// its time, so playing a state that is already running does not restart it.
bool Animation::Play(const std::string& name) {
  AnimationState* state = GetState(name);
  if (!state) return false;
  StopOthersInLayer(*state);
  state->SetEnabled(true);
  state->SetWeight(1);
  return true;
}

bool Animation::Play() {
  if (!default_clip_) return false;
  // The default clip is matched by pointer, not by name, so a state made from a separate copy of
  // the clip is not found.
  for (const auto& state : states_) {
    if (state->clip() == default_clip_.get()) return Play(state->name());
  }
  return false;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  AnimationState* state = GetState(name);
  if (!state) return;
  // With no time to fade over, the change is immediate: Play rewinds the others and sets full
  // weight.
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  // Unlike in Play, the others are faded rather than rewound, so they still blend into the pose;
  // disabled ones are skipped.
  for (const auto& other : states_) {
    if (other.get() != state && other->layer() == state->layer() && other->enabled()) other->FadeTo(0, fadeLength);
  }
  // Advance skips disabled states, so the state must be enabled for its fade to move.
  state->SetEnabled(true);
  state->FadeTo(1, fadeLength);
}

void Animation::Stop() {
  for (const auto& state : states_) state->Rewind();
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* state = GetState(name)) state->Rewind();
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled(); });
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* state = GetState(name);
  return state && state->enabled();
}

void Animation::Sample() {
  if (!gameObject()) return;
  PoseBlender pose;
  for (const auto& state : states_) {
    if (state->enabled()) pose.Add(*gameObject(), *state->clip(), state->localTime(), state->weight(), state->layer());
  }
  pose.Apply();
}

void Animation::Advance(float delta) {
  // Events from all the states gather in one list and wait until the pose is applied, so receivers
  // see the object already posed for this frame.
  std::vector<AnimationEvent> passed;
  std::vector<AnimationState*> ended;
  for (const auto& state : states_) {
    if (!state->enabled()) continue;
    if (state->Advance(delta, &passed)) ended.push_back(state.get());
    state->AdvanceFade(delta);
  }
  Sample();
  // A Once clip is posed at its end, then stops.
  for (AnimationState* state : ended) state->Rewind();
  // Receivers may play, stop, add events to these clips or destroy the object: they get copies.
  Deliver(passed);
}

void Animation::Deliver(const std::vector<AnimationEvent>& events) {
  for (const AnimationEvent& event : events) {
    // Checked before each event, since a receiver of the previous one may have destroyed this
    // component or its object; the remaining events are then dropped.
    if (!IsAlive() || !gameObject()->IsAlive()) return;
    bool handled = false;
    for (Component* component : gameObject()->GetAllComponents()) {
      auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
      // The call stands left of || so that a live receiver gets the event even when an earlier one
      // has handled it.
      if (receiver && component->IsAlive()) handled = receiver->OnAnimationEvent(event) || handled;
    }
    if (!handled) {
      LogWarning("AnimationEvent '{0}' on '{1}' has no receiver", event.functionName, gameObject()->name());
    }
  }
}

// Only states on the kept state's layer are rewound; other layers play on.
void Animation::StopOthersInLayer(const AnimationState& kept) {
  for (const auto& state : states_) {
    if (state.get() != &kept && state->layer() == kept.layer()) state->Rewind();
  }
}

void Animation::OnEnable() {
  AnimationSystem::Current().Add(this);
  // Has no effect while the clips are still loading, as no state exists yet.
  if (play_automatically_) Play();
}

void Animation::OnDisable() {
  // Find may give null, in which case there is no system to be removed from.
  if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(this);
}

}  // namespace engine
