// Animator: picks the clip its object's Animation plays from a few named parameters.
//
// Parameters are integers, floats, bools and triggers (a bool that stays set until a state it selects
// is entered). Using a name the animator does not have, or a parameter as the wrong kind, logs one
// warning and changes nothing (a getter then answers 0 / false).
//
// States are kept in order, each naming a clip of the object's Animation and the condition that
// selects it. In the Animation stage (step 6) the first state whose condition holds wins; entering a
// state plays its clip from the start (Animation::Play), poses the object there at once (so the frame
// shows the new state whichever of the animator and the clip animation runs first) and consumes the
// trigger that selected it. A state entered by a trigger holds until its clip has finished; a state selected
// by a value stays while nothing earlier in the list holds and is not entered again. A state whose
// clip the Animation lacks logs an error (once while it stays selected) and the animator stays in the
// state it was in; a trigger that selected it is spent. A state with no condition always holds (put it
// last as the fallback).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

// The type named in content ("Int", "Float", "Bool", "Trigger"), or false.
bool AnimatorParameterTypeFromName(const std::string& name, AnimatorParameterType* type);
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  // Int and Float keep their value here; Bool and Trigger as 0 or 1.
  double value = 0;
};

struct AnimatorCondition {
  enum class Test {
    Always,   // no parameter
    Equals,   // an Int equal to `threshold`, or a Bool equal to it (0 false, 1 true)
    Greater,  // a Float greater than `threshold`
    Less,     // a Float less than `threshold`
    Set,      // a Trigger that is set
  };
  std::string parameter;
  Test test = Test::Always;
  double threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string clip;
  AnimatorCondition condition;
};

class Animator : public Component {
  ENGINE_COMPONENT("Animator")

 public:
  // Adds a parameter at its type's zero; a name already there keeps its first definition.
  void AddParameter(const std::string& name, AnimatorParameterType type, double value = 0);
  bool HasParameter(const std::string& name) const;
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Whether a trigger is set (false, with the warning, for a name that is not a trigger).
  bool GetTrigger(const std::string& name) const;

  void AddState(AnimatorState state);
  const std::vector<AnimatorState>& states() const { return states_; }
  // The state last entered; "" before any.
  const std::string& currentStateName() const;

  // Reads "parameters" and "states" (README: "Animators and timelines").
  void ReadFields(const FieldReader& fields) override;

  // Picks and enters the state the parameters select, as the Animation stage does each frame.
  void Evaluate();
  // The Animation stage.
  void StepFrame();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The parameter `name` of `type`, or nullptr after the warning.
  AnimatorParameter* Find(const std::string& name, AnimatorParameterType type, const char* use);
  const AnimatorParameter* Find(const std::string& name, AnimatorParameterType type, const char* use) const;
  bool Holds(const AnimatorCondition& condition) const;
  // Whether the current state keeps the animator from changing (a trigger state still playing).
  bool CurrentStateHolds() const;
  void Enter(size_t state_index);

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  int current_ = -1;
  int failed_ = -1;  // the state last selected whose clip was missing
};

}  // namespace engine
