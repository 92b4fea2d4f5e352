// Resource type names, key kinds and the text hash of locations.
#include "engine/content/resource_type.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Ties resource types to their names, to key suffixes and to hashes. One table serves both
// directions, name from type and type from name, and the type's hash is taken from its name there.
// A new enumerator therefore needs a row here, and the array size raised, or it is named and
// hashed as Any.
constexpr std::array<std::pair<ResourceType, std::string_view>, 14> kNames = {{
    {ResourceType::Any, "Any"},
    {ResourceType::TextAsset, "TextAsset"},
    {ResourceType::ObjectTemplate, "ObjectTemplate"},
    {ResourceType::Texture, "Texture"},
    {ResourceType::Sprite, "Sprite"},
    {ResourceType::SpriteAtlas, "SpriteAtlas"},
    {ResourceType::Material, "Material"},
    {ResourceType::AudioClip, "AudioClip"},
    {ResourceType::Scene, "Scene"},
    {ResourceType::AssetBundle, "AssetBundle"},
    {ResourceType::RuntimeSettings, "RuntimeSettings"},
    {ResourceType::ContentCatalog, "ContentCatalog"},
    {ResourceType::Json, "Json"},
    {ResourceType::AnimationClip, "AnimationClip"},
}};

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a shorter text the subtraction would wrap and substr would
  // throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

std::string_view ResourceTypeName(ResourceType type) {
  for (const auto& [value, name] : kNames) {
    if (value == type) return name;
  }
  return "Any";
}

std::optional<ResourceType> ParseResourceType(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

// No suffix here is the ending of another, so the order of the tests does not affect the result. A
// plain "x.json" matches none of them and is a TextAsset.
ResourceType ResourceTypeForKey(std::string_view key) {
  if (EndsWith(key, ".template.json")) return ResourceType::ObjectTemplate;
  if (EndsWith(key, ".mat.json")) return ResourceType::Material;
  if (EndsWith(key, ".spriteatlas")) return ResourceType::SpriteAtlas;
  if (EndsWith(key, ".png") || EndsWith(key, ".jpg") || EndsWith(key, ".jpeg")) return ResourceType::Texture;
  if (EndsWith(key, ".wav") || EndsWith(key, ".ogg") || EndsWith(key, ".flac")) return ResourceType::AudioClip;
  if (EndsWith(key, ".scene.json")) return ResourceType::Scene;
  if (EndsWith(key, ".anim.json")) return ResourceType::AnimationClip;
  return ResourceType::TextAsset;
}

bool LocatesAs(ResourceType located, ResourceType requested) {
  if (requested == ResourceType::Any || located == ResourceType::Any || located == requested) return true;
  // This works one way only: a Sprite location does not answer a request for a Texture.
  return located == ResourceType::Texture && requested == ResourceType::Sprite;
}

std::int32_t HashText(std::string_view text) {
  std::uint32_t h = 0;
  // Bytes are taken as unsigned, so those above 127 add the same amount whether or not char is
  // signed. "ab" gives 97 × 31 + 98 = 3105.
  for (unsigned char c : text) h = h * 31u + c;
  return static_cast<std::int32_t>(h);
}

// Hashing the name, not the enumerator's value, keeps location hashes unchanged when enumerators
// are reordered; renaming a type changes them.
std::int32_t HashResourceType(ResourceType type) { return HashText(ResourceTypeName(type)); }

}  // namespace engine
