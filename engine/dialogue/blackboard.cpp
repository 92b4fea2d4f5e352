/*
 * Finds, sets and prints the variables of a dialogue graph. Lookup by name is a linear search, and
 * a set either goes through the variable already there, which keeps its numeric kind, or appends a
 * new one. Variables are shared pointers, so one handed out sees later sets of the same name.
 */
#include "engine/dialogue/blackboard.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

std::string NumberText(float value) {
  std::ostringstream out;
  // Default stream format: six significant digits and no trailing zeros, so 2.0f gives "2" and
  // 0.5f gives "0.5".
  out << value;
  return out.str();
}

}  // namespace

const char* BlackboardKindName(const BlackboardValue& value) {
  static constexpr const char* kNames[] = {"none", "bool", "int", "float", "string", "strings", "vector3", "object"};
  // Indexed by the variant's alternative, so the names must stay in the order of BlackboardValue's
  // types.
  return kNames[value.index()];
}

std::string BlackboardValueText(const BlackboardValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return NumberText(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::vector<std::string>& list) const {
      std::string text;
      for (const std::string& item : list) text += (text.empty() ? "" : ", ") + item;
      return text;
    }
    std::string operator()(const Vector3& v) const {
      return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ", " + NumberText(v.z) + ")";
    }
    std::string operator()(const Ref<GameObject>& object) const { return object ? object->name() : std::string(); }
  };
  return std::visit(Visitor{}, value);
}

void Variable::SetValue(BlackboardValue value) {
  if (std::holds_alternative<float>(value_)) {
    if (auto* i = std::get_if<int>(&value)) value = static_cast<float>(*i);
  } else if (std::holds_alternative<int>(value_)) {
    // The cast drops the fraction: an int variable set from 2.9f holds 2.
    if (auto* f = std::get_if<float>(&value)) value = static_cast<int>(*f);
  }
  value_ = std::move(value);
}

std::shared_ptr<Variable> Blackboard::GetVariable(const std::string& name) const {
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const auto& v) { return v->name() == name; });
  return it == variables_.end() ? nullptr : *it;
}

std::shared_ptr<Variable> Blackboard::SetValue(const std::string& name, BlackboardValue value) {
  if (auto variable = GetVariable(name)) {
    variable->SetValue(std::move(value));
    return variable;
  }
  // A new variable takes the value's kind as it comes; conversion applies only from the second set
  // on.
  return variables_.emplace_back(std::make_shared<Variable>(name, std::move(value)));
}

}  // namespace engine
