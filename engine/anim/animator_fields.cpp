// Reading an animator's parameters and states from its template fields:
//
//   {"type": "Animator",
//    "parameters": [{"name": "Action", "type": "Int"}, {"name": "Hit", "type": "Trigger"},
//                   {"name": "Grounded", "type": "Bool", "value": true}],
//    "states": [{"name": "Hurt", "clip": "hurt", "when": {"parameter": "Hit"}},
//               {"name": "Run", "clip": "run", "when": {"parameter": "Action", "equals": 1}},
//               {"name": "Idle", "clip": "idle"}]}
//
// "when" holds one test: "equals" (an Int's number or a Bool's true/false), "greater" or "less" (a
// number); a bare parameter tests a Trigger being set or a Bool being true. No "when": always.
#include "engine/anim/animator.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {
const rapidjson::Value* Member(const rapidjson::Value* object, const char* name) {
  if (!object || !object->IsObject()) return nullptr;
  auto found = object->FindMember(name);
  return found != object->MemberEnd() ? &found->value : nullptr;
}

// A JSON number or bool as the parameter stores it; false when it is neither.
bool ReadValue(const rapidjson::Value* value, double* out) {
  if (value && value->IsNumber()) {
    *out = value->GetDouble();
  } else if (value && value->IsBool()) {
    *out = value->GetBool() ? 1 : 0;
  } else {
    return false;
  }
  return true;
}

AnimatorCondition ReadCondition(const rapidjson::Value* when, const std::vector<AnimatorParameter>& parameters) {
  using Test = AnimatorCondition::Test;
  AnimatorCondition condition;
  if (!when || !when->IsObject()) return condition;
  condition.parameter = FieldReader(when).String("parameter");
  constexpr std::pair<const char*, Test> kTests[] = {
      {"equals", Test::Equals}, {"greater", Test::Greater}, {"less", Test::Less}};
  for (const auto& [name, test] : kTests) {
    if (ReadValue(Member(when, name), &condition.threshold)) {
      condition.test = test;
      return condition;
    }
  }
  condition.test = Test::Set;
  for (const AnimatorParameter& p : parameters) {
    if (p.name == condition.parameter && p.type == AnimatorParameterType::Bool) {
      condition.test = Test::Equals;
      condition.threshold = 1;
    }
  }
  return condition;
}
}  // namespace

void Animator::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  if (const rapidjson::Value* list = Member(fields.raw(), "parameters"); list && list->IsArray()) {
    for (const rapidjson::Value& item : list->GetArray()) {
      const FieldReader entry(&item);
      const std::string name = entry.String("name");
      const std::string type_name = entry.String("type");
      AnimatorParameterType type;
      if (!AnimatorParameterTypeFromName(type_name, &type)) {
        LogWarning("Animator: parameter \"{0}\" of unknown type \"{1}\" left out", name, type_name);
        continue;
      }
      double value = 0;
      ReadValue(Member(&item, "value"), &value);
      AddParameter(name, type, value);
    }
  }
  if (const rapidjson::Value* list = Member(fields.raw(), "states"); list && list->IsArray()) {
    for (const rapidjson::Value& item : list->GetArray()) {
      const FieldReader entry(&item);
      AddState({entry.String("name"), entry.String("clip"), ReadCondition(Member(&item, "when"), parameters_)});
    }
  }
}

}  // namespace engine
