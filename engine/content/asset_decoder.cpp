// Decoding file bytes by resource type.
#include "engine/content/asset_decoder.h"

#include "engine/anim/animation_clip.h"
#include "engine/content/audio_clip.h"
#include "engine/content/content_catalog.h"
#include "engine/content/json_asset.h"
#include "engine/content/material.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/template_asset.h"
#include "engine/content/text_asset.h"
#include "engine/content/texture.h"
#include "engine/core/byte_order_mark.h"

namespace engine {

namespace {
// Turns a file's bytes into the content object of a chosen type. DecodeAsset settles the type,
// from the name when asked for Any, and Decode passes the bytes to that type's parser. Some
// parsers fail with a Result and others with nullptr and a reason; ValueOrReason turns the first
// form into the second, and DecodeAsset reports any null object as invalid_data. The JSON formats
// go through this function, so their parsers get no byte order mark.
std::string Text(std::span<const std::uint8_t> bytes) { return TextWithoutByteOrderMark(bytes); }

// "Anims/Door/Open.anim.json" is the clip "Open".
std::string ClipNameOfKey(const std::string& key) {
  // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole key is taken.
  std::string name = key.substr(key.find_last_of('/') + 1);
  constexpr std::string_view kSuffix = ".anim.json";
  // The size test has to come first: for a shorter name the subtraction would wrap and compare
  // would throw. "Open.anim.json" has 14 characters and the suffix 10, so the comparison starts at
  // 4 and "Open" is left.
  if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    name.resize(name.size() - kSuffix.size());
  }
  return name;
}

// A parser's object, or nullptr with its reason in *error.
template <typename T>
std::shared_ptr<T> ValueOrReason(Result<std::shared_ptr<T>> parsed, std::string* error) {
  if (parsed) return *std::move(parsed);
  if (error) *error = parsed.message();
  return nullptr;
}

std::shared_ptr<ContentObject> Decode(const std::string& name, ResourceType type, std::span<const std::uint8_t> bytes,
                                      const SiblingReader& siblings, std::string* error) {
  switch (type) {
    // DecodeAsset has already asked the name for a type, so Any here means it gave no narrower
    // one. The bytes are kept raw, byte order mark included.
    case ResourceType::Any:
    case ResourceType::TextAsset:
      return std::make_shared<TextAsset>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    case ResourceType::ObjectTemplate:
    case ResourceType::Scene: {
      // Templates and scenes share one parse; only the wrapper around the result differs.
      std::shared_ptr<const ObjectTemplate> parsed = ValueOrReason(ObjectTemplate::Parse(Text(bytes)), error);
      if (!parsed) return nullptr;
      if (type == ResourceType::Scene) return std::make_shared<SceneAsset>(parsed);
      return std::make_shared<ObjectTemplateAsset>(parsed);
    }
    case ResourceType::Texture:
      return Texture::FromImageFile(bytes, error);
    case ResourceType::Sprite: {
      std::shared_ptr<Texture> texture = Texture::FromImageFile(bytes, error);
      if (!texture) return nullptr;
      // DecodeAsset names only the object it gets back, here the sprite, so the texture is named
      // now.
      texture->SetName(name);
      return Sprite::WholeTexture(texture);
    }
    case ResourceType::SpriteAtlas: {
      auto textures = [&siblings](const std::string& key, std::string* why) -> std::shared_ptr<const Texture> {
        // Calling an empty std::function throws, so a missing reader is turned into an ordinary
        // failure with a reason.
        if (!siblings) {
          if (why) *why = "no source to read it from";
          return nullptr;
        }
        std::optional<std::vector<std::uint8_t>> picture = siblings(key, why);
        if (!picture) return nullptr;
        std::shared_ptr<Texture> texture = Texture::FromImageFile(*picture, why);
        if (texture) texture->SetName(key);
        return texture;
      };
      return ValueOrReason(SpriteAtlas::Parse(Text(bytes), textures), error);
    }
    case ResourceType::Material:
      return ValueOrReason(Material::Parse(Text(bytes)), error);
    case ResourceType::AudioClip:
      return AudioClip::Decode(bytes, error);
    case ResourceType::Json:
      return JsonAsset::Parse(Text(bytes), error);
    case ResourceType::AnimationClip:
      return ValueOrReason(AnimationClip::Parse(Text(bytes), ClipNameOfKey(name)), error);
    case ResourceType::RuntimeSettings:
      return ValueOrReason(RuntimeSettings::Parse(Text(bytes)), error);
    case ResourceType::ContentCatalog: {
      Result<ContentCatalogData> data = ContentCatalogData::Parse(Text(bytes));
      if (!data) {
        if (error) *error = data.message();
        return nullptr;
      }
      // The result is the locator built from the catalog, so both the parse and this step can
      // fail.
      return data->CreateLocator(error);
    }
    case ResourceType::AssetBundle:
      if (error) *error = "a bundle is not read as an asset";
      return nullptr;
  }
  // Each case returns, so only a value outside them gets here. With no default case, compilers
  // that warn about unhandled enumerators can point out a newly added type.
  if (error) *error = "unknown resource type";
  return nullptr;
}
}  // namespace

Result<std::shared_ptr<ContentObject>> DecodeAsset(const std::string& name, ResourceType type,
                                                   std::span<const std::uint8_t> bytes, const SiblingReader& siblings) {
  if (type == ResourceType::Any) type = ResourceTypeForKey(name);
  std::string reason;
  std::shared_ptr<ContentObject> object = Decode(name, type, bytes, siblings, &reason);
  // Every failure gets this one code, even an atlas whose texture could not be read; only the text
  // tells them apart.
  if (!object) return Status(StatusCode::invalid_data, std::move(reason));
  // A name set during decoding is kept; otherwise the object takes the full name, folders and
  // extension included.
  if (object->name().empty()) object->SetName(name);
  return object;
}

}  // namespace engine
