// PNG pictures to and from 8-bit RGBA pixels, on libpng's simplified interface.
#include "engine/media/png.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {
// Converts between PNG bytes in memory and RGBA pixel buffers through libpng's png_image, which
// has to be zeroed and given its version before the first call. Decoding checks the signature,
// reads the header, applies the size limit and only then allocates and reads pixels. Its failures
// carry a reason, while encoding answers a failure with nullopt.
Status Invalid(std::string message) { return Status(StatusCode::invalid_data, std::move(message)); }
}  // namespace

Result<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return Invalid("not a PNG file");
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return Invalid(std::string("bad PNG file: ") + image.message);
  }
  // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32. From here until
  // the pixels are read, an early return has to free the state that libpng holds.
  if (image.width == 0 || image.height == 0 ||
      std::uint64_t{image.width} * image.height > kMaxPngPixels) {
    png_image_free(&image);
    return Invalid("PNG picture too large: " + std::to_string(image.width) + "x" + std::to_string(image.height));
  }
  // Set before PNG_IMAGE_SIZE below, which works out the byte count from the format.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    Status failure = Invalid(std::string("bad PNG file: ") + image.message);
    png_image_free(&image);
    return failure;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    return std::nullopt;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes the file.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace engine
