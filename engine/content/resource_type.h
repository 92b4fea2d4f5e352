// Resource types of the keyed content system: what a location holds and what a load asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The kinds of content a location can hold. Catalogs name them by ResourceTypeName ("TextAsset", ...).
enum class ResourceType : std::uint8_t {
  Any,              // no particular type: a load of Any takes the location's own type
  TextAsset,        // bytes and text (TextAsset)
  ObjectTemplate,   // an object tree to instantiate (ObjectTemplateAsset)
  Texture,          // a PNG picture (Texture)
  Sprite,           // a rectangle of a texture (Sprite)
  SpriteAtlas,      // named sprites over one texture (SpriteAtlas)
  Material,         // shader name, properties, keywords (Material)
  AudioClip,        // a WAV, Ogg Vorbis or FLAC sound (AudioClip)
  Scene,            // a scene: an object template loaded as the active scene (SceneAsset)
  AssetBundle,      // a content bundle (AssetBundleResource)
  RuntimeSettings,  // the content system's runtime settings (RuntimeSettings)
  ContentCatalog,   // a catalog, loaded as a resource locator (ResourceLocationMap)
  Json,             // any JSON document (JsonAsset)
  AnimationClip,    // curves and events over time for the Animation component (AnimationClip)
};

// "Any", "TextAsset", "ObjectTemplate", ... exactly as the enumerators are spelled.
std::string_view ResourceTypeName(ResourceType type);
// The type of a name as ResourceTypeName writes it; none for any other text.
std::optional<ResourceType> ParseResourceType(std::string_view name);

// The type of a content key by its file name: ".template.json" ObjectTemplate, ".mat.json" Material,
// ".spriteatlas" SpriteAtlas, ".png" Texture, ".wav" / ".ogg" / ".flac" AudioClip, ".scene.json" Scene, ".anim.json" AnimationClip, anything else
// TextAsset (case-sensitive, as the keys are).
ResourceType ResourceTypeForKey(std::string_view key);

// Whether a location of type `located` answers a request for `requested`: Any on either side, the
// same type, or a Texture asked for as a Sprite (the whole picture).
bool LocatesAs(ResourceType located, ResourceType requested);

// The 32-bit text hash that location hashes are made of: h = h × 31 + byte, wrapping, from 0.
// Stable across runs and platforms, so a location built elsewhere hashes alike.
std::int32_t HashText(std::string_view text);
// HashText of the type's name.
std::int32_t HashResourceType(ResourceType type);

}  // namespace engine
