// A node's or task's typed field that is either a fixed value or bound to a blackboard variable.
#pragma once

#include <string>

#include "engine/dialogue/blackboard.h"

namespace engine {

template <typename T>
class BBParameter {
 public:
  BBParameter() = default;
  BBParameter(T value) : value_(std::move(value)) {}  // NOLINT: a plain value is a fixed parameter

  // Bound: reads and writes go to the variable of that name (the fixed value when the blackboard
  // has none of a matching kind).
  void Bind(std::string variableName) { variable_ = std::move(variableName); }
  bool isBound() const { return !variable_.empty(); }
  const std::string& variableName() const { return variable_; }

  T Get(const Blackboard* blackboard) const {
    if (isBound() && blackboard) {
      if (auto value = blackboard->GetValue<T>(variable_)) return *value;
    }
    return value_;
  }
  // A bound parameter writes its variable (adding it when missing); a fixed one keeps the value.
  void Set(Blackboard* blackboard, T value) {
    if (isBound() && blackboard) blackboard->SetValue(variable_, value);
    value_ = std::move(value);
  }

 private:
  T value_{};
  std::string variable_;
};

}  // namespace engine
