// PNG pictures to and from 8-bit RGBA pixels (libpng).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// width × height pixels of 4 bytes (R, G, B, A), rows from the top of the picture down, as a PNG
// file stores them.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Every PNG colour type and depth (palette, grey, transparency chunks, 16 bits) becomes RGBA8.
// Pictures of more than kMaxPngPixels pixels are refused. Bytes that are no such picture are
// invalid_data with libpng's reason.
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 26;
Result<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes);

// The PNG file of an RGBA8 picture; none when the picture is empty or its pixel count is wrong.
std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image);

}  // namespace engine
