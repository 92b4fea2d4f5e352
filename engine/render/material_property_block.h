// Per-renderer overrides of material properties: colours, floats and textures that a renderer's
// material shows in place of its own values, without a material copy of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetColor(const std::string& name, Color value) { values_[name] = value; }
  void SetFloat(const std::string& name, float value) { values_[name] = value; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { values_[name] = std::move(texture); }

  // A property the block does not hold, or holds as another kind, reads as clear black, 0, nullptr.
  Color GetColor(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  bool HasProperty(const std::string& name) const { return values_.count(name) > 0; }
  std::vector<std::string> PropertyNames() const;
  void Clear() { values_.clear(); }
  bool isEmpty() const { return values_.empty(); }

  bool operator==(const MaterialPropertyBlock&) const = default;

 private:
  using Value = std::variant<Color, float, std::shared_ptr<Texture>>;
  std::map<std::string, Value> values_;
};

}  // namespace engine
