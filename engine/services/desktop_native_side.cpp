// DesktopNativeSide: the stand-in native side of a desktop, recording calls and answering from JSON.
#include <rapidjson/document.h>

#include "engine/core/format.h"
#include "engine/core/json_parse.h"
#include "engine/core/whole_file.h"
#include "engine/services/native_bridge.h"

namespace engine {

namespace {

// Converts one JSON value to a native one; returns false and leaves *out alone for arrays, objects
// and numbers that are not 32-bit integers. 1700 is accepted, while 1.5 and 3000000000 are
// refused.
bool ReadAnswer(const rapidjson::Value& value, NativeValue* out) {
  if (value.IsNull()) {
    *out = std::monostate{};
  } else if (value.IsString()) {
    *out = std::string(value.GetString(), value.GetStringLength());
  } else if (value.IsBool()) {
    *out = value.GetBool();
  } else if (value.IsInt()) {
    *out = value.GetInt();
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool DesktopNativeSide::LoadAnswers(const std::string& json, std::string* error) {
  rapidjson::Document doc;
  JsonParseError bad;
  if (!ParseJson(json, doc, &bad)) {
    *error = Format("native answers: {0} at offset {1}", bad.reason, bad.offset);
    return false;
  }
  if (!doc.IsObject()) {
    *error = "native answers: the text must be an object of class names";
    return false;
  }
  // Everything is read into a copy, and answers_ is replaced only after the last member passed. If
  // the third of three methods is bad, the first two do not take effect either. Starting from the
  // present answers is what makes a load add to them.
  auto answers = answers_;
  for (const auto& cls : doc.GetObject()) {
    const std::string className(cls.name.GetString(), cls.name.GetStringLength());
    if (!cls.value.IsObject()) {
      *error = Format("native answers: \"{0}\" must be an object of method names", className);
      return false;
    }
    for (const auto& method : cls.value.GetObject()) {
      const std::string name(method.name.GetString(), method.name.GetStringLength());
      // Indexing creates the class and method entries when missing and reuses them otherwise, so a
      // later answer overwrites an earlier one.
      if (!ReadAnswer(method.value, &answers[className][name])) {
        *error = Format("native answers: \"{0}\".\"{1}\" must be a text, a boolean, a 32-bit integer or null",
                        className, name);
        return false;
      }
    }
  }
  answers_ = std::move(answers);
  return true;
}

bool DesktopNativeSide::LoadAnswersFile(const std::string& path, std::string* error) {
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    *error = "native answers: cannot read " + path;
    return false;
  }
  // The path is added to the reason here because LoadAnswers sees only the text.
  if (!LoadAnswers(std::string(bytes->begin(), bytes->end()), error)) {
    *error += " (" + path + ")";
    return false;
  }
  return true;
}

void DesktopNativeSide::SetAnswer(const std::string& className, const std::string& method, NativeValue value) {
  answers_[className][method] = std::move(value);
}

// Uses find, since indexing would insert entries. An unknown class or method gives a default
// NativeValue, which holds monostate and means none.
NativeValue DesktopNativeSide::Answer(const std::string& className, const std::string& method) const {
  auto cls = answers_.find(className);
  if (cls == answers_.end()) return {};
  auto found = cls->second.find(method);
  return found == cls->second.end() ? NativeValue{} : found->second;
}

NativeObjectId DesktopNativeSide::NewObject(const std::string& className, const NativeArgs& args) {
  if (className.empty()) throw NativeCallError("native NewObject: no class name given");
  objects_.push_back(className);
  // The id is the count after adding, so the first object is 1 and 0 is never given out. Objects
  // are not removed, and ClearCalls leaves them alone, so ids stay valid for the life of this
  // side.
  const auto id = static_cast<NativeObjectId>(objects_.size());
  calls_.push_back({NativeCall::Kind::NewObject, className, id, {}, args});
  return id;
}

NativeValue DesktopNativeSide::Call(NativeObjectId object, const std::string& method, const NativeArgs& args) {
  // With two objects made, only ids 1 and 2 pass; without the lower bound, id 0 would index before
  // the first element below.
  if (object < 1 || static_cast<size_t>(object) > objects_.size()) {
    throw NativeCallError(Format("native call {0}: no native object #{1}", method, object));
  }
  const std::string& className = objects_[static_cast<size_t>(object) - 1];
  // Recorded before the lookup, so a call to a method without an answer is in the list too.
  calls_.push_back({NativeCall::Kind::Call, className, object, method, args});
  return Answer(className, method);
}

NativeValue DesktopNativeSide::CallStatic(const std::string& className, const std::string& method,
                                          const NativeArgs& args) {
  // Checked before recording, so a refused call leaves no trace in calls_.
  if (className.empty()) throw NativeCallError("native call " + method + ": no class name given");
  calls_.push_back({NativeCall::Kind::CallStatic, className, 0, method, args});
  return Answer(className, method);
}

}  // namespace engine
