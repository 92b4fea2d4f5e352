// The animator: parameters, and the state their values select each frame.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animation.h"
#include "engine/anim/playable_stage_list.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Keeps named parameters and an ordered list of states, and plays the clip of the first state
// whose condition holds. The setters only store values; StepFrame runs Evaluate, which picks a
// state and passes it to Enter to start its clip on the object's Animation. The parameter types
// share one numeric field, with bools and triggers held as 0 or 1. Between frames, current_
// remembers the state last entered and failed_ the one whose clip could not be found.
struct NamedType {
  AnimatorParameterType type;
  const char* name;
};
constexpr NamedType kTypes[] = {
    {AnimatorParameterType::Int, "Int"},
    {AnimatorParameterType::Float, "Float"},
    {AnimatorParameterType::Bool, "Bool"},
    {AnimatorParameterType::Trigger, "Trigger"},
};

// Whether `test` can be asked of a parameter of `type`.
bool Fits(AnimatorCondition::Test test, AnimatorParameterType type) {
  using Test = AnimatorCondition::Test;
  // Greater and Less take numbers only, and Equals leaves out Float, where an exact match is
  // fragile.
  switch (test) {
    case Test::Always: return true;
    case Test::Equals: return type == AnimatorParameterType::Int || type == AnimatorParameterType::Bool;
    case Test::Greater:
    case Test::Less: return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case Test::Set: return type == AnimatorParameterType::Trigger;
  }
  return false;
}
// An authored number as an Int parameter holds it: whole, in range (NaN as 0).
int WholeNumber(double value) {
  // NaN would pass through clamp unchanged, and casting it to int is undefined.
  if (std::isnan(value)) return 0;
  // The clamp must come before the cast, which is undefined for values outside int's range. The
  // cast drops the fraction, so 1.5 becomes 1 and -1.5 becomes -1.
  return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}
}  // namespace

bool AnimatorParameterTypeFromName(const std::string& name, AnimatorParameterType* type) {
  for (const NamedType& t : kTypes) {
    if (name == t.name) {
      *type = t.type;
      return true;
    }
  }
  return false;
}

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  for (const NamedType& t : kTypes) {
    if (t.type == type) return t.name;
  }
  return "?";
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, double value) {
  // The first definition of a name wins. Names therefore stay unique, which lets lookups stop at
  // the first match.
  if (HasParameter(name)) return;
  // Stored as the setters would store it, so an authored 1.5 for an Int tests as 1.
  switch (type) {
    case AnimatorParameterType::Int: value = WholeNumber(value); break;
    // Rounding to float gives an authored 0.1 the same stored value as SetFloat(0.1f).
    case AnimatorParameterType::Float: value = static_cast<float>(value); break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: value = value != 0 ? 1 : 0; break;
  }
  parameters_.push_back({name, type, value});
}

bool Animator::HasParameter(const std::string& name) const {
  for (const AnimatorParameter& p : parameters_) {
    if (p.name == name) return true;
  }
  return false;
}

// Returns null with a warning both for an unknown name and for a type mismatch, so setters then do
// nothing and getters give 0 or false. The use text tells the log which call asked.
const AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* use) const {
  const std::string& object = gameObject() ? gameObject()->name() : std::string();
  for (const AnimatorParameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    LogWarning("Animator on {0}: parameter \"{1}\" is a {2}, not a {3} ({4})", object, name,
               AnimatorParameterTypeName(p.type), AnimatorParameterTypeName(type), use);
    return nullptr;
  }
  LogWarning("Animator on {0}: parameter \"{1}\" does not exist ({2})", object, name, use);
  return nullptr;
}

AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* use) {
  // Removes only the const that as_const added to reach the other overload; the parameter belongs
  // to this non-const Animator.
  return const_cast<AnimatorParameter*>(std::as_const(*this).Find(name, type, use));
}

void Animator::SetInteger(const std::string& name, int value) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->value = value;
}
int Animator::GetInteger(const std::string& name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
  return p ? static_cast<float>(p->value) : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1 : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->value != 0;
}
void Animator::SetTrigger(const std::string& name) {
  // The trigger stays set until ResetTrigger or until Enter uses it up, so setting it twice before
  // then counts once.
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
bool Animator::GetTrigger(const std::string& name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "GetTrigger");
  return p && p->value != 0;
}

void Animator::AddState(AnimatorState state) {
  const AnimatorCondition& condition = state.condition;
  if (condition.test != AnimatorCondition::Test::Always) {
    const AnimatorParameter* p = nullptr;
    // Parameters must be added before the states that test them; otherwise the warning below
    // appears even though Holds would find a parameter added later.
    for (const AnimatorParameter& candidate : parameters_) {
      if (candidate.name == condition.parameter) p = &candidate;
    }
    // Kept, so the list keeps its order, but a condition that cannot be asked never holds.
    if (!p) {
      LogWarning("Animator: state \"{0}\" tests parameter \"{1}\", which does not exist", state.name,
                 condition.parameter);
    } else if (!Fits(condition.test, p->type)) {
      LogWarning("Animator: state \"{0}\" tests {1} parameter \"{2}\" in a way it cannot be", state.name,
                 AnimatorParameterTypeName(p->type), condition.parameter);
    }
  }
  states_.push_back(std::move(state));
}

const std::string& Animator::currentStateName() const {
  // A static string, because the method returns a reference that must outlive the call.
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

// Looks the parameter up by name on each call, so a changed value counts at the next Evaluate. An
// unknown parameter or a test that does not fit its type gives false without logging, as AddState
// has already warned.
bool Animator::Holds(const AnimatorCondition& condition) const {
  using Test = AnimatorCondition::Test;
  if (condition.test == Test::Always) return true;
  for (const AnimatorParameter& p : parameters_) {
    if (p.name != condition.parameter) continue;
    if (!Fits(condition.test, p.type)) return false;
    switch (condition.test) {
      // Bools are stored as 0 or 1, so a threshold of 1 asks for true and 0 for false.
      case Test::Equals: return p.value == condition.threshold;
      case Test::Greater: return p.value > condition.threshold;
      case Test::Less: return p.value < condition.threshold;
      case Test::Set: return p.value != 0;
      case Test::Always: return true;
    }
  }
  return false;
}

// A state entered by a trigger keeps control while its clip plays, even if an earlier state's
// condition becomes true. Value states and Always states give false here, so they can be left at
// any Evaluate.
bool Animator::CurrentStateHolds() const {
  if (current_ < 0) return false;
  const AnimatorState& state = states_[static_cast<size_t>(current_)];
  if (state.condition.test != AnimatorCondition::Test::Set) return false;
  const Animation* animation = gameObject()->GetComponent<Animation>();
  return animation && animation->IsPlaying(state.clip);
}

void Animator::Evaluate() {
  // A trigger set while the current state holds is not lost: it stays set and is tested once that
  // clip has stopped.
  if (!gameObject() || CurrentStateHolds()) return;
  for (size_t i = 0; i < states_.size(); ++i) {
    const AnimatorCondition& condition = states_[i].condition;
    if (!Holds(condition)) continue;
    // A value state is entered once; a trigger enters its state every time it is set.
    if (static_cast<int>(i) == current_ && condition.test != AnimatorCondition::Test::Set) return;
    Enter(i);
    return;
  }
}

void Animator::Enter(size_t index) {
  const AnimatorState& state = states_[index];
  // The trigger is used up before the clip is looked up, so it is cleared even when the clip turns
  // out to be missing. Left set, it would enter the state again once the clip ended.
  if (state.condition.test == AnimatorCondition::Test::Set) {
    for (AnimatorParameter& p : parameters_) {
      if (p.name == state.condition.parameter) p.value = 0;
    }
  }
  Animation* animation = gameObject()->GetComponent<Animation>();
  AnimationState* clip = animation ? animation->GetState(state.clip) : nullptr;
  if (!clip) {
    // Logged once while the same state keeps being selected, not every frame.
    if (static_cast<int>(index) != failed_) {
      LogError("Animator on {0}: state \"{1}\" plays clip \"{2}\", which {3}", gameObject()->name(), state.name,
               state.clip, animation ? "its Animation does not have" : "cannot play: the object has no Animation");
    }
    failed_ = static_cast<int>(index);
    // current_ is left as it was, so a value state that still applies is tried again at the next
    // Evaluate and can start once its clip has been added.
    return;
  }
  // Forgetting the failure after a successful entry lets a later one be logged again.
  failed_ = -1;
  current_ = static_cast<int>(index);
  // Rewinding makes a trigger state that is entered again start over, and lets events at time 0
  // fire on the next advance.
  clip->SetTime(0);
  animation->Play(state.clip);
  animation->Sample();
}

void Animator::StepFrame() { Evaluate(); }

// Must stay paired with the Remove in OnDisable, so that list membership follows the enabled
// state.
void Animator::OnEnable() { PlayableStageList<Animator>::Add(*this); }

void Animator::OnDisable() { PlayableStageList<Animator>::Remove(*this); }

}  // namespace engine
