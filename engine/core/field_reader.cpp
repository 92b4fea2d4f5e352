// Typed reads of template fields with fallbacks.
#include "engine/core/field_reader.h"

namespace engine {

namespace {
// Copies the first n elements of an array into out. Extra elements are ignored, so [1, 2, 3] read
// through Vec2 gives (1, 2). On false, out may be partly written, so callers read it only after
// true.
bool FloatsAt(const rapidjson::Value* v, float* out, rapidjson::SizeType n) {
  if (!v || !v->IsArray() || v->Size() < n) return false;
  for (rapidjson::SizeType i = 0; i < n; ++i) {
    if (!(*v)[i].IsNumber()) return false;
    out[i] = (*v)[i].GetFloat();
  }
  return true;
}
}  // namespace

// A reader over null or over a non-object finds nothing under every name, which lets reads be
// chained through Object() without checks between. The result points into the document and must
// not outlive it.
const rapidjson::Value* FieldReader::Get(const char* name) const {
  if (!object_ || !object_->IsObject()) return nullptr;
  auto it = object_->FindMember(name);
  return it == object_->MemberEnd() ? nullptr : &it->value;
}

bool FieldReader::Has(const char* name) const { return Get(name) != nullptr; }

std::string FieldReader::String(const char* name, const std::string& fallback) const {
  const rapidjson::Value* v = Get(name);
  return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

float FieldReader::Float(const char* name, float fallback) const {
  const rapidjson::Value* v = Get(name);
  return v && v->IsNumber() ? v->GetFloat() : fallback;
}

int FieldReader::Int(const char* name, int fallback) const {
  const rapidjson::Value* v = Get(name);
  // Stricter than Float: 2.0 or a value beyond the int range is not IsInt and yields the fallback,
  // while Float accepts integers too.
  return v && v->IsInt() ? v->GetInt() : fallback;
}

bool FieldReader::Bool(const char* name, bool fallback) const {
  const rapidjson::Value* v = Get(name);
  return v && v->IsBool() ? v->GetBool() : fallback;
}

Vector2 FieldReader::Vec2(const char* name, Vector2 fallback) const {
  float f[2];
  return FloatsAt(Get(name), f, 2) ? Vector2{f[0], f[1]} : fallback;
}

Vector3 FieldReader::Vec3(const char* name, Vector3 fallback) const {
  float f[3];
  return FloatsAt(Get(name), f, 3) ? Vector3{f[0], f[1], f[2]} : fallback;
}

Color FieldReader::Colour(const char* name, Color fallback) const {
  float f[4];
  return FloatsAt(Get(name), f, 4) ? Color{f[0], f[1], f[2], f[3]} : fallback;
}

std::vector<std::string> FieldReader::Strings(const char* name) const {
  std::vector<std::string> out;
  const rapidjson::Value* v = Get(name);
  if (!v || !v->IsArray()) return out;
  for (const auto& item : v->GetArray()) {
    // Items of other types are dropped, so positions can shift: ["a", 1, "b"] becomes {"a", "b"}.
    if (item.IsString()) out.emplace_back(item.GetString(), item.GetStringLength());
  }
  return out;
}

FieldReader FieldReader::Object(const char* name) const {
  const rapidjson::Value* v = Get(name);
  return FieldReader(v && v->IsObject() ? v : nullptr);
}

}  // namespace engine
