// PNG pictures to RGBA8 and back, and what the decoder refuses.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "engine/media/png.h"

namespace webtest {
namespace {

// Both tables of bytes and files are built in memory, so no picture files are needed. Pictures go
// through EncodePng and DecodePng, except the grey one, which is written with libpng directly
// because EncodePng is given RGBA pixels. A decoded Result is checked before it is dereferenced,
// and a refusal is read through its code and message.
TEST(PngDecodeTest, RgbaPicturesSurviveARoundTrip) {
  // Two pixels have alpha 0 and 128 with non-zero colours, so premultiplying, or clearing the
  // colour of transparent pixels, would break the exact comparison.
  const engine::RgbaImage picture{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                         10, 20, 30, 0, 40, 50, 60, 128, 255, 255, 255, 255}};
  const std::optional<std::vector<std::uint8_t>> file = engine::EncodePng(picture);
  ASSERT_TRUE(file);
  const engine::Result<engine::RgbaImage> decoded = engine::DecodePng(*file);
  ASSERT_TRUE(decoded) << decoded.message();
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST(PngDecodeTest, GreyPicturesGainOpaqueAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_GRAY;
  const std::uint8_t grey[] = {0, 200};
  png_alloc_size_t size = 0;
  // With no buffer, libpng only works out the size; the second call writes into a vector of that
  // size. Row stride 0 means tightly packed rows.
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, grey, 0, nullptr));
  std::vector<std::uint8_t> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, grey, 0, nullptr));

  const engine::Result<engine::RgbaImage> decoded = engine::DecodePng(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(PngDecodeTest, DamagedFilesAreRefused) {
  std::vector<std::uint8_t> truncated = *engine::EncodePng({1, 1, {1, 2, 3, 4}});
  // Half the file still holds the 8-byte signature, so the failure comes later than the GIF's and
  // has another message.
  truncated.resize(truncated.size() / 2);
  const engine::Result<engine::RgbaImage> gif = engine::DecodePng(std::vector<std::uint8_t>{'G', 'I', 'F', '8'});
  EXPECT_EQ(gif.code(), engine::StatusCode::invalid_data);
  EXPECT_EQ(gif.message(), "not a PNG file");
  const engine::Result<engine::RgbaImage> cut = engine::DecodePng(truncated);
  EXPECT_EQ(cut.code(), engine::StatusCode::invalid_data);
  EXPECT_TRUE(cut.message().starts_with("bad PNG file")) << cut.message();
  EXPECT_FALSE(engine::EncodePng({2, 2, {1, 2, 3, 4}}));  // too few pixels for its size
}

}  // namespace
}  // namespace webtest
