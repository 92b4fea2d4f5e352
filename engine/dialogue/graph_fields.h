// GraphFields: a node's, task's or statement's fields in a dialogue graph (a JSON object), read by
// the kind's own ReadFields. A missing field keeps the C++ default; a field of the wrong shape is a
// format error (GraphFormatError, turned into the graph's failure by ParseDialogueGraph).
//
// Parameters (BBParameter) are written as their plain value, or bound to a blackboard variable as
// {"var": "name"} (optionally with "value", used while the blackboard has no such variable).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/dialogue/bb_parameter.h"

namespace engine {

class ConditionTask;
class ActionTask;
class Blackboard;

class GraphFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GraphFields {
 public:
  // where: how errors name the object ("node 2 (StatementNode)").
  GraphFields(const rapidjson::Value& object, std::string where) : object_(object), where_(std::move(where)) {}

  bool Has(const char* name) const { return object_.HasMember(name); }
  const std::string& where() const { return where_; }
  [[noreturn]] void Fail(const std::string& what) const { throw GraphFormatError(where_ + ": " + what); }

  void Read(const char* name, bool& out) const;
  void Read(const char* name, int& out) const;
  void Read(const char* name, float& out) const;
  void Read(const char* name, std::string& out) const;
  void Read(const char* name, std::vector<std::string>& out) const;
  template <typename T>
  void Read(const char* name, BBParameter<T>& out) const;
  // A parameter of a kind graphs cannot write as a value (a scene object): only {"var": "name"}.
  template <typename T>
  void ReadBound(const char* name, BBParameter<T>& out) const {
    if (!Has(name)) return;
    const rapidjson::Value& value = Field(name);
    if (!value.IsObject() || !value.HasMember("var") || !value["var"].IsString()) {
      Fail(std::string("field '") + name + "' must be {\"var\": \"<variable name>\"}");
    }
    out.Bind(value["var"].GetString());
  }

  // The nested object's fields; fn is not called when the field is missing.
  void ReadObject(const char* name, const std::function<void(GraphFields&)>& fn) const;
  // Each object of an array field, with its position.
  void ReadEach(const char* name, const std::function<void(GraphFields&, int)>& fn) const;
  // A task written as {"type": "<registered kind>", ...its fields}; nullptr when the field is missing.
  std::shared_ptr<ConditionTask> ReadCondition(const char* name) const;
  std::shared_ptr<ActionTask> ReadAction(const char* name) const;

 private:
  const rapidjson::Value& Field(const char* name) const;
  void ReadValue(const rapidjson::Value& value, const char* name, bool& out) const;
  void ReadValue(const rapidjson::Value& value, const char* name, int& out) const;
  void ReadValue(const rapidjson::Value& value, const char* name, float& out) const;
  void ReadValue(const rapidjson::Value& value, const char* name, std::string& out) const;
  void ReadValue(const rapidjson::Value& value, const char* name, std::vector<std::string>& out) const;
  template <typename T>
  void ReadValue(const rapidjson::Value& value, const char* name, T& out) const {
    static_assert(sizeof(T) == 0, "this parameter kind is not written in graphs");
    (void)value, (void)name, (void)out;
  }

  const rapidjson::Value& object_;
  std::string where_;
};

template <typename T>
void GraphFields::Read(const char* name, BBParameter<T>& out) const {
  if (!Has(name)) return;
  const rapidjson::Value& value = Field(name);
  if (value.IsObject() && value.HasMember("var")) {
    if (!value["var"].IsString()) Fail(std::string("field '") + name + "': \"var\" must be a variable name");
    T fallback = out.Get(nullptr);
    if (value.HasMember("value")) ReadValue(value["value"], name, fallback);
    out = BBParameter<T>(fallback);
    out.Bind(value["var"].GetString());
    return;
  }
  T fixed{};
  ReadValue(value, name, fixed);
  out = BBParameter<T>(std::move(fixed));
}

}  // namespace engine
