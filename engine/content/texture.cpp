// Texture pixels, decoding and encoding; whole-texture sprites.
#include "engine/content/texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/media/jpeg.h"

namespace engine {

// Stores pictures as RGBA bytes and converts them from and to image files, colours and pixel
// lists. Rows are stored from the top down while callers count y from the bottom; Offset does the
// flip, and the pixel methods go through it after testing Inside. RGB24 keeps alpha at 255 on each
// path: SetPixel32 forces it for one pixel, DropAlphaIfOpaqueFormat after the whole buffer is
// replaced.
const char* TextureFormatName(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB24: return "RGB24";
    case TextureFormat::ARGB32: return "ARGB32";
    case TextureFormat::RGBA32: return "RGBA32";
  }
  // Reached only by a value that is none of the enumerators.
  return "RGBA32";
}

namespace {
std::uint8_t ToByte(float value) {
  if (!(value > 0)) return 0;  // NaN too
  if (value >= 1) return 255;
  // Halves round up here: 0.5 gives 127.5, stored as 128. The tests above keep infinities and
  // values too big for a byte away from the cast.
  return static_cast<std::uint8_t>(std::lround(value * 255));
}
}  // namespace

Color32 ToColor32(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

Color ToColor(Color32 color) { return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f}; }

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
  // Clamped before the product below, where a negative size cast to unsigned would become a huge
  // one.
  image_.width = std::max(width, 0);
  image_.height = std::max(height, 0);
  // The decoders' limit: a size from a script must not exhaust memory before anything is drawn.
  if (std::uint64_t(image_.width) * std::uint64_t(image_.height) > kMaxPngPixels) {
    throw std::invalid_argument("texture too large: " + std::to_string(width) + "x" + std::to_string(height));
  }
  // Zero bytes are transparent black; the next call makes them opaque for RGB24.
  image_.pixels.assign(std::size_t(image_.width) * std::size_t(image_.height) * 4, 0);
  DropAlphaIfOpaqueFormat();
}

std::shared_ptr<Texture> Texture::FromImageFile(std::span<const std::uint8_t> bytes, std::string* error) {
  Result<RgbaImage> image = LooksLikeJpeg(bytes) ? DecodeJpeg(bytes) : DecodePng(bytes);
  if (!image) {
    if (error) *error = image.message();
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(*image));
}

// In a 4x3 texture, pixel (1, 0) lies in stored row 2, at (2 * 4 + 1) * 4 = 36. Coordinates
// outside the texture would wrap in the unsigned casts, so test Inside first.
std::size_t Texture::Offset(int x, int y) const {
  // image_ rows run from the top down; pixel rows from the bottom up.
  return (std::size_t(height() - 1 - y) * std::size_t(width()) + std::size_t(x)) * 4;
}

Color Texture::GetPixel(int x, int y) const {
  if (!Inside(x, y)) return {0, 0, 0, 0};
  return ToColor(GetPixel32(x, y));
}

void Texture::SetPixel(int x, int y, Color color) { SetPixel32(x, y, ToColor32(color)); }

Color32 Texture::GetPixel32(int x, int y) const {
  if (!Inside(x, y)) return {0, 0, 0, 0};
  const std::uint8_t* p = image_.pixels.data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  if (!Inside(x, y)) return;
  std::uint8_t* p = image_.pixels.data() + Offset(x, y);
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = format_ == TextureFormat::RGB24 ? 255 : color.a;
}

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> pixels;
  pixels.reserve(std::size_t(width()) * std::size_t(height()));
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) pixels.push_back(GetPixel32(x, y));
  }
  return pixels;
}

bool Texture::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != std::size_t(width()) * std::size_t(height())) return false;
  std::size_t i = 0;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) SetPixel32(x, y, pixels[i++]);
  }
  return true;
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
  Result<RgbaImage> decoded = LooksLikeJpeg(bytes) ? DecodeJpeg(bytes) : DecodePng(bytes);
  if (!decoded) {
    if (error) *error = decoded.message();
    return false;
  }
  // Replaced only after decoding succeeded. The new pixels bring their own alpha, so the format's
  // rule is applied again before the version moves on.
  image_ = std::move(*decoded);
  DropAlphaIfOpaqueFormat();
  ++version_;
  return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
  std::optional<std::vector<std::uint8_t>> png = EncodePng(image_);
  return png ? std::move(*png) : std::vector<std::uint8_t>{};
}

void Texture::DropAlphaIfOpaqueFormat() {
  if (format_ != TextureFormat::RGB24) return;
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (std::size_t i = 3; i < image_.pixels.size(); i += 4) image_.pixels[i] = 255;
}

// The texture must not be null. The rectangle takes its size at this moment, so a later LoadImage
// with another size does not change the sprite.
std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<const Texture> texture, Vector2 pivot) {
  Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Passed as a copy, not moved, because the name is still read from it below.
  auto sprite = std::make_shared<Sprite>(texture, rect, pivot);
  sprite->SetName(texture->name());
  return sprite;
}

}  // namespace engine
