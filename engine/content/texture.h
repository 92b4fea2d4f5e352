// Textures (RGBA pixels in one of three formats, writable) and sprites (rectangles of a texture).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/math/vector.h"
#include "engine/math/vector4.h"
#include "engine/media/png.h"

namespace engine {

// How a texture keeps its pixels. RGB24 has no alpha: every pixel reads back opaque.
enum class TextureFormat { RGB24, ARGB32, RGBA32 };
const char* TextureFormatName(TextureFormat format);

// A pixel as four bytes.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};
// 0..1 floats to bytes (clamped, rounded) and back.
Color32 ToColor32(Color color);
Color ToColor(Color32 color);

class Texture : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Texture;

  explicit Texture(RgbaImage image) : image_(std::move(image)) {}
  // width × height pixels of opaque black (transparent black with alpha formats); a negative size
  // counts as 0. More than kMaxPngPixels pixels is std::invalid_argument.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // A PNG or JPEG file's picture (told apart by their first bytes); none (with the decoder's reason in
  // *error) when it does not decode.
  static std::shared_ptr<Texture> FromImageFile(std::span<const std::uint8_t> bytes, std::string* error);

  // Rows from the top of the picture down, 4 bytes a pixel; an RGB24 texture keeps alpha 255.
  const RgbaImage& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  TextureFormat format() const { return format_; }

  // Pixel coordinates run from the lower-left corner (x right, y up). Outside the texture a read
  // is clear black and a write does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  // Every pixel, row by row from the bottom up. Setting needs exactly width × height pixels;
  // returns false (and changes nothing) otherwise.
  std::vector<Color32> GetPixels32() const;
  bool SetPixels32(std::span<const Color32> pixels);

  // Marks the pixels as final for drawing: the version moves on, so a renderer's cached copy of an
  // older version is stale. Pixel writes are seen by image() at once either way.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

  // Replaces size and pixels with a PNG or JPEG image, told apart by their first bytes; the format
  // stays (RGB24 drops the alpha). On failure the texture is unchanged and *error (when given)
  // holds the decoder's reason.
  bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // The PNG file of the pixels (empty for a texture of no pixels). Same pixels, same bytes.
  std::vector<std::uint8_t> EncodeToPNG() const;

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<Texture>(*this); }

 private:
  std::size_t Offset(int x, int y) const;  // byte offset of pixel (x, y from the bottom)
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  void DropAlphaIfOpaqueFormat();

  RgbaImage image_;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::uint64_t version_ = 0;
};

// A rectangle of a texture in pixels, x and y from its lower-left corner, with a pivot in 0..1 of
// the rectangle (0.5, 0.5: the centre) and a border in pixels for sliced drawing (x left, y bottom,
// z right, w top; zero: not sliced).
class Sprite : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Sprite;

  Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, Vector4 border = {})
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {}
  // The whole texture as one sprite, named like the texture.
  static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<const Texture> texture, Vector2 pivot = {0.5f, 0.5f});

  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector4& border() const { return border_; }
  void SetBorder(Vector4 border) { border_ = border; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<Sprite>(*this); }

 private:
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  Vector4 border_;
};

}  // namespace engine
