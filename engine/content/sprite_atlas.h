// Sprite atlases: named sprites over one texture, read from a small JSON file.
//
//   { "texture": "Assets/Res/UI/Icons.png",
//     "sprites": { "close": [0, 0, 32, 32],
//                  "open":  { "rect": [32, 0, 32, 32], "pivot": [0.5, 0] },
//                  "panel": { "rect": [0, 32, 24, 24], "border": [8, 8, 8, 8] } } }
//
// "texture" is the content key of the picture (PNG or JPEG), which a bundle keeps beside the atlas.
// A sprite is [x, y, width, height] in pixels from the texture's lower-left corner, or an object with
// that "rect", an optional "pivot" (0..1 of the rectangle, default [0.5, 0.5]) and an optional
// "border" (pixels kept unstretched when the sprite is drawn sliced: left, bottom, right, top).
// Rectangles must lie inside the texture, and borders inside their rectangle.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/texture.h"
#include "engine/core/status.h"

namespace engine {

class SpriteAtlas : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::SpriteAtlas;
  // Finds the atlas's texture by key; nullptr (with a reason in *error) when there is none.
  using TextureSource = std::function<std::shared_ptr<const Texture>(const std::string& key, std::string* error)>;

  // Parses atlas text; invalid_data with the reason on bad JSON, a missing texture or a rectangle
  // outside it.
  static Result<std::shared_ptr<SpriteAtlas>> Parse(const std::string& text, const TextureSource& textures);

  const std::string& textureKey() const { return texture_key_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  // The sprite of that name, or nullptr.
  std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
  // Every sprite, by name.
  std::vector<std::shared_ptr<Sprite>> GetSprites() const;
  std::size_t spriteCount() const { return sprites_.size(); }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<SpriteAtlas>(*this); }

 private:
  std::string texture_key_;
  std::shared_ptr<const Texture> texture_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
