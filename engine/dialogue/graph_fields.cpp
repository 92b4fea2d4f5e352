/*
 * Reads typed values out of one JSON object and throws a format error at the first value of the
 * wrong shape. The public readers skip a missing field, then hand the value to the ReadValue
 * overload for its type, which checks before it converts. Nested objects, list items and tasks get
 * a reader of their own whose location text extends the parent's, so an error names the full path
 * to the fault.
 */
#include "engine/dialogue/graph_fields.h"

#include <cmath>
#include <limits>

#include "engine/dialogue/dialogue_tasks.h"
#include "engine/dialogue/dialogue_types.h"

namespace engine {

namespace {

std::string Expected(const char* name, const char* what) { return std::string("field '") + name + "' must be " + what; }

// Creates the task through the given factory, then lets it read its own fields from the same
// object that holds "type". With the parent at "node 2 (StatementNode)", name "check" and type
// "Foo", errors inside the task start with "node 2 (StatementNode) check (Foo)".
template <typename Task>
std::shared_ptr<Task> ReadTask(const GraphFields& fields, const char* name, const rapidjson::Value& value,
                               std::shared_ptr<Task> (*create)(const std::string&), const char* kind) {
  if (!value.IsObject() || !value.HasMember("type") || !value["type"].IsString()) {
    fields.Fail(Expected(name, "a task object with a \"type\""));
  }
  const std::string type = value["type"].GetString();
  auto task = create(type);
  if (!task) fields.Fail(std::string("field '") + name + "': unknown " + kind + " task type \"" + type + "\"");
  GraphFields task_fields(value, fields.where() + " " + name + " (" + type + ")");
  task->ReadFields(task_fields);
  return task;
}

}  // namespace

// The member must exist, as RapidJSON's lookup requires; callers test Has first.
const rapidjson::Value& GraphFields::Field(const char* name) const { return object_[name]; }

void GraphFields::Read(const char* name, bool& out) const {
  if (Has(name)) ReadValue(Field(name), name, out);
}
void GraphFields::Read(const char* name, int& out) const {
  if (Has(name)) ReadValue(Field(name), name, out);
}
void GraphFields::Read(const char* name, float& out) const {
  if (Has(name)) ReadValue(Field(name), name, out);
}
void GraphFields::Read(const char* name, std::string& out) const {
  if (Has(name)) ReadValue(Field(name), name, out);
}
void GraphFields::Read(const char* name, std::vector<std::string>& out) const {
  if (Has(name)) ReadValue(Field(name), name, out);
}

void GraphFields::ReadValue(const rapidjson::Value& value, const char* name, bool& out) const {
  if (!value.IsBool()) Fail(Expected(name, "true or false"));
  out = value.GetBool();
}

void GraphFields::ReadValue(const rapidjson::Value& value, const char* name, int& out) const {
  // IsInt also rejects 3.0, which is stored as a double, and 3000000000, which does not fit an
  // int.
  if (!value.IsInt()) Fail(Expected(name, "a whole number"));
  out = value.GetInt();
}

void GraphFields::ReadValue(const rapidjson::Value& value, const char* name, float& out) const {
  // The range is checked as a double because casting 1e39 to float would be undefined; whole
  // numbers pass.
  if (!value.IsNumber() || !std::isfinite(value.GetDouble()) ||
      std::fabs(value.GetDouble()) > std::numeric_limits<float>::max()) {
    Fail(Expected(name, "a number"));
  }
  out = static_cast<float>(value.GetDouble());
}

void GraphFields::ReadValue(const rapidjson::Value& value, const char* name, std::string& out) const {
  if (!value.IsString()) Fail(Expected(name, "a string"));
  out.assign(value.GetString(), value.GetStringLength());
}

void GraphFields::ReadValue(const rapidjson::Value& value, const char* name, std::vector<std::string>& out) const {
  if (!value.IsArray()) Fail(Expected(name, "a list of strings"));
  // The list replaces the default instead of extending it. A bad item throws with the earlier
  // items already stored.
  out.clear();
  for (const auto& item : value.GetArray()) {
    if (!item.IsString()) Fail(Expected(name, "a list of strings"));
    out.emplace_back(item.GetString(), item.GetStringLength());
  }
}

void GraphFields::ReadObject(const char* name, const std::function<void(GraphFields&)>& fn) const {
  if (!Has(name)) return;
  const rapidjson::Value& value = Field(name);
  if (!value.IsObject()) Fail(Expected(name, "an object"));
  GraphFields nested(value, where_ + " " + name);
  fn(nested);
}

void GraphFields::ReadEach(const char* name, const std::function<void(GraphFields&, int)>& fn) const {
  if (!Has(name)) return;
  const rapidjson::Value& value = Field(name);
  if (!value.IsArray()) Fail(Expected(name, "a list of objects"));
  int i = 0;
  for (const auto& item : value.GetArray()) {
    if (!item.IsObject()) Fail(Expected(name, "a list of objects"));
    // Lives for this one call, so fn must not keep a reference to it. The second item of "items"
    // is located as "items[1]".
    GraphFields nested(item, where_ + " " + name + "[" + std::to_string(i) + "]");
    fn(nested, i++);
  }
}

std::shared_ptr<ConditionTask> GraphFields::ReadCondition(const char* name) const {
  // An explicit null counts as no task, whereas the plain readers reject null.
  if (!Has(name) || Field(name).IsNull()) return nullptr;
  return ReadTask<ConditionTask>(*this, name, Field(name), &DialogueTypes::CreateCondition, "condition");
}

std::shared_ptr<ActionTask> GraphFields::ReadAction(const char* name) const {
  if (!Has(name) || Field(name).IsNull()) return nullptr;
  return ReadTask<ActionTask>(*this, name, Field(name), &DialogueTypes::CreateAction, "action");
}

}  // namespace engine
