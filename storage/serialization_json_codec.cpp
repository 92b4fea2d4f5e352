// The JSON record forms through the registry, and the reader's position for error messages.
#include "storage/serialization_json_codec.h"

#include "storage/type_registry.h"

namespace Common::Template {

// Maps registered records to JSON objects and back by walking the type's field table, leaving each
// value to the field's own writeJson or readJson. While reading, each Step adds a path segment on
// construction and removes it on destruction, so Fail can name the place and the path length
// doubles as the nesting depth.
JsonReadContext::Step::Step(JsonReadContext& context, std::string segment) : context_(context) {
  // Checked before the push: when a constructor throws, its destructor doesn't run, so a segment
  // pushed earlier would stay in the path.
  if (context_.path_.size() >= static_cast<std::size_t>(kMaxSerializationDepth)) {
    context_.Fail("data nested deeper than " + std::to_string(kMaxSerializationDepth) + " levels");
  }
  context_.path_.push_back(std::move(segment));
}

void JsonReadContext::Fail(std::string_view what) const {
  std::string where = "$";
  for (const std::string& segment : path_) where += segment;
  throw SerializationError(where + ": " + std::string(what));
}

void WriteRecordJson(JsonOut& out, Common::Utils::ObjectRef record) {
  out.StartObject();
  for (const Common::Utils::FieldInfo& field : record.type->Fields()) {
    out.Key(field.name);
    field.writeJson(out, record.object);
  }
  out.EndObject();
}

void ReadRecordJson(const rapidjson::Value& in, const Common::Utils::TypeInfo& type, void* object, JsonReadContext& context) {
  if (!in.IsObject()) context.Fail("expected an object (" + type.Name() + ")");
  // The loop follows the text, not the field table, so absent fields are never touched and a
  // repeated member is read again in text order.
  for (auto member = in.MemberBegin(); member != in.MemberEnd(); ++member) {
    const std::string_view name(member->name.GetString(), member->name.GetStringLength());
    if (const Common::Utils::FieldInfo* field = type.FindField(name)) {
      JsonReadContext::Step step = context.Member(name);
      field->readJson(member->value, object, context);
    }
  }
}

std::shared_ptr<void> ReadSharedRecordJson(const rapidjson::Value& in, std::type_index expected, JsonReadContext& context) {
  const Common::Utils::TypeInfo* type = Common::Utils::FindRegisteredType(expected);
  if (!type) Common::Utils::RequireRegisteredType(expected);  // throws, naming the type
  // ReadJson casts this untyped pointer straight to the expected class, so the object has to come
  // from that exact type's entry.
  std::shared_ptr<void> object = type->Create();
  if (!object) context.Fail("type " + type->Name() + " has no parameterless constructor");
  ReadRecordJson(in, *type, object.get(), context);
  return object;
}

}  // namespace Common::Template
