// Blackboards: the named, typed variables a dialogue graph reads and writes while it runs.
//
// A variable holds one of the kinds below. Setting a variable to a value of another kind changes its
// kind, except that int and float convert into each other (a float variable set from an int stays
// float), so a value that crossed from a script as a whole number keeps an authored float a float.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

using BlackboardValue =
    std::variant<std::monostate, bool, int, float, std::string, std::vector<std::string>, Vector3, Ref<GameObject>>;

// The kind's name as graphs write it: "none", "bool", "int", "float", "string", "strings", "vector3",
// "object".
const char* BlackboardKindName(const BlackboardValue& value);
// The value as statement texts show it: "true"/"false", decimal numbers, the text itself, list
// items joined by ", ", "(x, y, z)", an object's name ("" for none).
std::string BlackboardValueText(const BlackboardValue& value);

class Variable {
 public:
  Variable(std::string name, BlackboardValue value) : name_(std::move(name)), value_(std::move(value)) {}

  const std::string& name() const { return name_; }
  const BlackboardValue& value() const { return value_; }
  // Takes the value, converting int and float into the variable's numeric kind.
  void SetValue(BlackboardValue value);

  // The value as T: numbers convert between int and float; none when it is of another kind.
  template <typename T>
  std::optional<T> As() const;

 private:
  std::string name_;
  BlackboardValue value_;
};

class Blackboard {
 public:
  // The variable of that name, or nullptr.
  std::shared_ptr<Variable> GetVariable(const std::string& name) const;
  // Sets the variable, adding it when there is none of that name. Returns it.
  std::shared_ptr<Variable> SetValue(const std::string& name, BlackboardValue value);
  template <typename T>
  std::optional<T> GetValue(const std::string& name) const {
    auto variable = GetVariable(name);
    return variable ? variable->As<T>() : std::nullopt;
  }
  // Every variable, in the order they were added.
  const std::vector<std::shared_ptr<Variable>>& variables() const { return variables_; }

 private:
  std::vector<std::shared_ptr<Variable>> variables_;
};

template <typename T>
std::optional<T> Variable::As() const {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
    if (auto* i = std::get_if<int>(&value_)) return static_cast<T>(*i);
    if (auto* f = std::get_if<float>(&value_)) return static_cast<T>(*f);
    return std::nullopt;
  } else {
    if (auto* v = std::get_if<T>(&value_)) return *v;
    return std::nullopt;
  }
}

}  // namespace engine
