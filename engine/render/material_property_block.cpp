// Property block reads.
#include "engine/render/material_property_block.h"

namespace engine {

namespace {
// Looks the name up without inserting it, then asks the variant for exactly T. get_if yields null
// when another kind is stored, so a float kept under a name reads as the fallback through
// GetColor.
template <typename T>
T Read(const std::map<std::string, std::variant<Color, float, std::shared_ptr<Texture>>>& values,
       const std::string& name, T fallback) {
  auto it = values.find(name);
  if (it == values.end()) return fallback;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}
}  // namespace

Color MaterialPropertyBlock::GetColor(const std::string& name) const { return Read(values_, name, Color{0, 0, 0, 0}); }

float MaterialPropertyBlock::GetFloat(const std::string& name) const { return Read(values_, name, 0.0f); }

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
  return Read(values_, name, std::shared_ptr<Texture>());
}

// Names come out in the map's sorted order, not in the order they were set.
std::vector<std::string> MaterialPropertyBlock::PropertyNames() const {
  std::vector<std::string> names;
  for (const auto& entry : values_) names.push_back(entry.first);
  return names;
}

}  // namespace engine
