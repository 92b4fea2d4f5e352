// JPEG decoding on libjpeg, with its fatal errors turned into a returned reason.
#include "engine/media/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace engine {

namespace {

Status Invalid(std::string message) { return Status(StatusCode::invalid_data, std::move(message)); }

// libjpeg reports a fatal error by calling error_exit, which must not return: jump back out of the
// decoder with the message kept.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitWithMessage(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Result<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes) {
  if (!LooksLikeJpeg(bytes)) return Invalid("not a JPEG file");
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = ExitWithMessage;
  trap.manager.output_message = IgnoreMessage;  // warnings (a truncated file's padding) stay quiet
  // Declared before setjmp: nothing the jump skips back over may hold resources of its own.
  RgbaImage out;
  std::vector<std::uint8_t> row;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return Invalid(std::string("bad JPEG file: ") + trap.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (std::uint64_t{info.image_width} * info.image_height > kMaxPngPixels) {
    jpeg_destroy_decompress(&info);
    return Invalid("JPEG picture too large: " + std::to_string(info.image_width) + "x" +
                   std::to_string(info.image_height));
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int channels = info.output_components;
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  row.resize(std::size_t(out.width) * std::size_t(channels));
  while (info.output_scanline < info.output_height) {
    std::uint8_t* line = out.pixels.data() + std::size_t(info.output_scanline) * std::size_t(out.width) * 4;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* in = row.data() + std::size_t(x) * std::size_t(channels);
      std::uint8_t* px = line + std::size_t(x) * 4;
      if (cmyk) {
        // Files of this kind store inverted CMYK: each channel times K gives the RGB value.
        px[0] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
        px[1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
        px[2] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
      } else {
        px[0] = in[0];
        px[1] = in[1];
        px[2] = in[2];
      }
      px[3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace engine
