// Materials: a shader name, named properties and enabled keywords, read from JSON or set in code.
//
//   { "shader": "UI/Glint",
//     "properties": { "_Speed": 1.5, "_Color": [1, 0.8, 0.2, 1], "_MainTex": "Assets/Res/UI/Glint.png" },
//     "keywords": ["GLINT_ON"] }
//
// A number is a float property, an array of 1 to 4 numbers a vector (missing components 0; colours
// are vectors), a text a texture property holding a content key. Every member is optional.
// In code a texture property may also hold a Texture object (a picture made or loaded at run time).
// Copies (the copy constructor, Clone) share texture objects and copy everything else.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/core/status.h"
#include "engine/math/vector.h"

namespace engine {

class Texture;

class Material : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Material;
  using Vector4 = std::array<float, 4>;

  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}
  // invalid_data with the reason when the text is not a material.
  static Result<std::shared_ptr<Material>> Parse(const std::string& text);

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  bool HasProperty(const std::string& name) const;
  // Absent properties read as 0, a zero vector, an empty key.
  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const;  // a float property, rounded toward zero
  Vector4 GetVector(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  std::string GetTexture(const std::string& name) const;
  // The texture object a texture property holds; nullptr when none was set (only a key, or none).
  std::shared_ptr<Texture> GetTextureObject(const std::string& name) const;
  // Setting a property replaces whatever kind it held.
  void SetFloat(const std::string& name, float value);
  void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetVector(const std::string& name, Vector4 value);
  void SetColor(const std::string& name, Color value);
  void SetTexture(const std::string& name, std::string key);
  // Holds the object itself (its name as the key); nullptr leaves an empty texture property.
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::vector<std::string> PropertyNames() const;

  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  std::vector<std::string> keywords() const { return {keywords_.begin(), keywords_.end()}; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<Material>(*this); }

 private:
  struct Value {
    enum class Kind { Float, Vector, Texture } kind = Kind::Float;
    Vector4 vector{};  // a float is vector[0]
    std::string texture;
    std::shared_ptr<Texture> textureObject;
  };
  const Value* Find(const std::string& name, Value::Kind kind) const;

  std::string shader_;
  std::map<std::string, Value> properties_;
  std::set<std::string> keywords_;
};

}  // namespace engine
