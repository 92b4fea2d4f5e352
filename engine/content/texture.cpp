// Texture decoding and whole-texture sprites.
#include "engine/content/texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPng(std::span<const std::uint8_t> bytes, std::string* error) {
  Result<RgbaImage> image = DecodePng(bytes);
  if (!image) {
    if (error) *error = image.message();
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(*image));
}

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<const Texture> texture) {
  Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  auto sprite = std::make_shared<Sprite>(texture, rect);
  sprite->SetName(texture->name());
  return sprite;
}

}  // namespace engine
