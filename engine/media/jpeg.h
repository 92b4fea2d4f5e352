// JPEG pictures to 8-bit RGBA pixels (libjpeg), for decoding only.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/status.h"
#include "engine/media/png.h"

namespace engine {

// True when the bytes start like a JPEG file (the SOI marker).
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

// Grey, RGB and CMYK pictures become opaque RGBA8, rows from the top down. Pictures of more than
// kMaxPngPixels pixels are refused. Bytes that are no such picture are invalid_data with libjpeg's
// reason.
Result<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace engine
