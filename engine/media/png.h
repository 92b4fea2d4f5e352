// PNG pictures to and from 8-bit RGBA pixels (libpng).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// width × height pixels of 4 bytes (R, G, B, A), rows from the top of the picture down, as a PNG
// file stores them.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Every PNG colour type and depth (palette, grey, transparency chunks, 16 bits) becomes RGBA8.
// Pictures of more than kMaxPngPixels pixels are refused. On failure returns none and, when `error`
// is given, says why.
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 26;
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The PNG file of an RGBA8 picture; none when the picture is empty or its pixel count is wrong.
std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image);

}  // namespace engine
