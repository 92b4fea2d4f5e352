// Textures (PNG pictures as RGBA pixels) and sprites (rectangles of a texture).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/content/content_object.h"
#include "engine/math/vector.h"
#include "engine/media/png.h"

namespace engine {

class Texture : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Texture;

  explicit Texture(RgbaImage image) : image_(std::move(image)) {}
  // A PNG file's picture; none (with the decoder's reason in *error) when it does not decode.
  static std::shared_ptr<Texture> FromPng(std::span<const std::uint8_t> bytes, std::string* error);

  const RgbaImage& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<Texture>(*this); }

 private:
  RgbaImage image_;
};

// A rectangle of a texture in pixels, x and y from its lower-left corner, with a pivot in 0..1 of
// the rectangle (0.5, 0.5: the centre).
class Sprite : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Sprite;

  Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f})
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
  // The whole texture as one sprite, named like the texture.
  static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<const Texture> texture);

  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<Sprite>(*this); }

 private:
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace engine
