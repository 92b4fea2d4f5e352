// Material parsing and property access.
#include "engine/content/material.h"

#include <rapidjson/document.h>

#include "engine/content/texture.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {
// Turns a JSON text into a material and gives typed access to its properties. Parse checks each
// part and stores properties through the same setters that code uses, so both routes leave the
// same kind of entry in the map. Each entry has one kind, and the typed getters go through Find,
// which treats a property of another kind as absent. A failed Parse returns no material, even if
// some properties were already stored.
Status Invalid(std::string reason) { return Status(StatusCode::invalid_data, std::move(reason)); }
}  // namespace

Result<std::shared_ptr<Material>> Material::Parse(const std::string& text) {
  rapidjson::Document doc;
  if (Status json = ParseJson(text, doc); !json) return Invalid("material: " + json.message());
  if (!doc.IsObject()) return Invalid("a material must be a JSON object");
  auto material = std::make_shared<Material>();
  auto shader = doc.FindMember("shader");
  if (shader != doc.MemberEnd()) {
    if (!shader->value.IsString()) return Invalid("\"shader\" must be a text");
    material->shader_ = shader->value.GetString();
  }
  auto properties = doc.FindMember("properties");
  if (properties != doc.MemberEnd()) {
    if (!properties->value.IsObject()) return Invalid("\"properties\" must be an object");
    // A name that occurs twice keeps its last value, since each setter replaces the entry.
    for (const auto& p : properties->value.GetObject()) {
      std::string name = p.name.GetString();
      const rapidjson::Value& v = p.value;
      if (v.IsNumber()) {
        material->SetFloat(name, v.GetFloat());
      } else if (v.IsString()) {
        material->SetTexture(name, v.GetString());
      } else if (v.IsArray() && v.Size() >= 1 && v.Size() <= 4) {
        // Starts as zeros, so a shorter array leaves the rest at 0: [1, 0.5] becomes 1, 0.5, 0, 0.
        // An empty array or one of more than four entries never gets here and is rejected below.
        Vector4 vector{};
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
          if (!v[i].IsNumber()) return Invalid("property " + name + ": a vector holds numbers only");
          vector[i] = v[i].GetFloat();
        }
        material->SetVector(name, vector);
      } else {
        return Invalid("property " + name + " must be a number, a vector of 1 to 4 numbers or a texture key");
      }
    }
  }
  auto keywords = doc.FindMember("keywords");
  if (keywords != doc.MemberEnd()) {
    if (!keywords->value.IsArray()) return Invalid("\"keywords\" must be a list of texts");
    for (const auto& k : keywords->value.GetArray()) {
      if (!k.IsString()) return Invalid("\"keywords\" must be a list of texts");
      // A set, so a repeated keyword counts once.
      material->keywords_.insert(k.GetString());
    }
  }
  return material;
}

// The pointer refers into the map, so it holds only until that property is removed or the map goes
// away; setting the property again changes what it points to.
const Material::Value* Material::Find(const std::string& name, Value::Kind kind) const {
  auto it = properties_.find(name);
  return it != properties_.end() && it->second.kind == kind ? &it->second : nullptr;
}

// True for a property of whatever kind, so a typed getter may still return its default for the
// same name.
bool Material::HasProperty(const std::string& name) const { return properties_.count(name) > 0; }

float Material::GetFloat(const std::string& name) const {
  const Value* v = Find(name, Value::Kind::Float);
  return v ? v->vector[0] : 0.0f;
}

int Material::GetInt(const std::string& name) const {
  float value = GetFloat(name);
  // Out of int's range (or NaN) there is no whole number to give: 0 rather than undefined behaviour.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(value);
}

Material::Vector4 Material::GetVector(const std::string& name) const {
  const Value* v = Find(name, Value::Kind::Vector);
  return v ? v->vector : Vector4{};
}

Color Material::GetColor(const std::string& name) const {
  Vector4 v = GetVector(name);
  // Alpha is the fourth component, so a colour written with three numbers reads with alpha 0.
  return {v[0], v[1], v[2], v[3]};
}

std::string Material::GetTexture(const std::string& name) const {
  const Value* v = Find(name, Value::Kind::Texture);
  return v ? v->texture : std::string();
}

std::shared_ptr<Texture> Material::GetTextureObject(const std::string& name) const {
  const Value* v = Find(name, Value::Kind::Texture);
  return v ? v->textureObject : nullptr;
}

void Material::SetFloat(const std::string& name, float value) {
  properties_[name] = Value{Value::Kind::Float, {value, 0, 0, 0}, {}, nullptr};
}

void Material::SetVector(const std::string& name, Vector4 value) {
  properties_[name] = Value{Value::Kind::Vector, value, {}, nullptr};
}

void Material::SetColor(const std::string& name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }

void Material::SetTexture(const std::string& name, std::string key) {
  properties_[name] = Value{Value::Kind::Texture, {}, std::move(key), nullptr};
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // The key must be taken before the pointer is moved into the value below. It is a snapshot:
  // renaming the texture later does not change it.
  std::string key = texture ? texture->name() : std::string();
  properties_[name] = Value{Value::Kind::Texture, {}, std::move(key), std::move(texture)};
}

std::vector<std::string> Material::PropertyNames() const {
  std::vector<std::string> names;
  // Names come out in sorted order, the order of the map, not that of the JSON.
  for (const auto& [name, value] : properties_) names.push_back(name);
  return names;
}

}  // namespace engine
