// Textures: pixel formats and coordinates, PNG round trips, JPEG decoding (files made here with
// libjpeg), .jpg and .jpeg content keys, and pictures that do not decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/content/asset_decoder.h"
#include "engine/content/resource_type.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/texture.h"

namespace {

using engine::Color32;
using engine::Texture;
using engine::TextureFormat;

// A width × height JPEG of one colour, at full quality so the decoded colour stays close.
std::vector<std::uint8_t> MakeJpeg(int width, int height, Color32 colour, bool grey = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before jpeg_create_compress, which already reports its
  // own errors through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // A null buffer of size 0 makes libjpeg allocate the output itself and enlarge it as needed; the
  // caller must then release it with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Chooses the defaults from in_color_space, so the colour space is set before this call, and the
  // quality after it, or it would be overwritten.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row serves for the whole picture, as all its lines are alike. A grey picture has one byte
  // a pixel, taken from the red channel.
  std::vector<std::uint8_t> row;
  for (int x = 0; x < width; ++x) {
    if (grey) {
      row.push_back(colour.r);
    } else {
      row.insert(row.end(), {colour.r, colour.g, colour.b});
    }
  }
  // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the remaining data and stores the final buffer and size, so neither may be
  // read earlier. Destroying the compressor does not release the buffer.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// JPEG is lossy, so the colour channels get a tolerance. Alpha must match exactly: the format has
// none, and a decoded pixel is expected to be opaque.
void ExpectNear(Color32 expected, Color32 actual, int tolerance) {
  EXPECT_NEAR(expected.r, actual.r, tolerance);
  EXPECT_NEAR(expected.g, actual.g, tolerance);
  EXPECT_NEAR(expected.b, actual.b, tolerance);
  EXPECT_EQ(expected.a, actual.a);
}

TEST(TextureTest, PixelsRunFromTheLowerLeftAndImageRowsFromTheTop) {
  Texture texture(2, 3);
  texture.SetPixel32(0, 0, {10, 20, 30, 40});
  texture.SetPixel32(1, 2, {50, 60, 70, 80});
  EXPECT_EQ((Color32{10, 20, 30, 40}), texture.GetPixel32(0, 0));
  const std::vector<std::uint8_t>& bytes = texture.image().pixels;
  // (0, 0) is the first pixel of the bottom row, the last row of the image.
  EXPECT_EQ(10, bytes[(2 * 2 + 0) * 4]);
  // y = 2 is the top row of three and so row 0 of the image; x = 1 starts at byte (0 * 2 + 1) * 4
  // = 4.
  EXPECT_EQ(50, bytes[(0 * 2 + 1) * 4]);
  std::vector<Color32> all = texture.GetPixels32();
  ASSERT_EQ(6u, all.size());
  // GetPixels32 counts from the bottom row, unlike the image bytes: (1, 2) is at 2 * 2 + 1 = 5,
  // the last of six.
  EXPECT_EQ((Color32{50, 60, 70, 80}), all[5]);
  EXPECT_EQ((Color32{0, 0, 0, 0}), texture.GetPixel32(2, 0));  // outside
  texture.SetPixel32(-1, 0, {1, 1, 1, 1});                      // outside: nothing
  EXPECT_EQ(all, texture.GetPixels32());
  // Five colours for six pixels are refused as a whole; the next check shows that none of them was
  // written.
  EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(5)));
  EXPECT_EQ(all, texture.GetPixels32());
}

TEST(TextureTest, FloatColoursRoundToBytesAndClamp) {
  Texture texture(1, 1, TextureFormat::ARGB32);
  texture.SetPixel(0, 0, {0.5f, -1, 2, 0.25f});
  // 0.5 × 255 = 127.5 rounds up to 128 and 0.25 × 255 = 63.75 to 64, while -1 and 2 are clamped to
  // 0 and 255.
  EXPECT_EQ((Color32{128, 0, 255, 64}), texture.GetPixel32(0, 0));
  // Reading back gives the stored byte over 255, about 0.502, not the 0.5 that was set.
  EXPECT_FLOAT_EQ(128 / 255.0f, texture.GetPixel(0, 0).r);
}

TEST(TextureTest, Rgb24KeepsEveryPixelOpaque) {
  Texture texture(2, 1, TextureFormat::RGB24);
  // Even an untouched pixel is opaque black, where the default format starts out transparent.
  EXPECT_EQ((Color32{0, 0, 0, 255}), texture.GetPixel32(1, 0));
  texture.SetPixel32(0, 0, {1, 2, 3, 4});
  EXPECT_EQ((Color32{1, 2, 3, 255}), texture.GetPixel32(0, 0));

  Texture source(1, 1);
  source.SetPixel32(0, 0, {9, 8, 7, 0});
  // Loading takes the picture's size but keeps the texture's own format, so the source's alpha of
  // 0 becomes 255.
  ASSERT_TRUE(texture.LoadImage(source.EncodeToPNG()));
  EXPECT_EQ(TextureFormat::RGB24, texture.format());
  EXPECT_EQ((Color32{9, 8, 7, 255}), texture.GetPixel32(0, 0));
}

TEST(TextureTest, PngRoundTripKeepsSizeAndPixelsAndGivesTheSameBytes) {
  Texture texture(3, 2);
  for (int y = 0; y < 2; ++y) {
    // Red tells the columns apart (0, 80, 160) and green the rows (0, 200), so a flipped or
    // shifted picture would not compare equal. Alpha 128 shows that transparency is kept as well.
    for (int x = 0; x < 3; ++x) texture.SetPixel32(x, y, {std::uint8_t(x * 80), std::uint8_t(y * 200), 7, 128});
  }
  std::vector<std::uint8_t> png = texture.EncodeToPNG();
  EXPECT_EQ(png, texture.EncodeToPNG());

  // Starts with another size, so the checks below prove that loading resizes the texture.
  Texture loaded(8, 8);
  const std::uint64_t before = loaded.version();
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(3, loaded.width());
  EXPECT_EQ(2, loaded.height());
  EXPECT_EQ(texture.GetPixels32(), loaded.GetPixels32());
  // The version must grow when the pixels change, so that a holder of the old number can tell.
  EXPECT_GT(loaded.version(), before);
  // A picture without pixels encodes to no bytes at all, not to a PNG of size 0.
  EXPECT_TRUE(Texture(0, 0).EncodeToPNG().empty());
}

TEST(TextureTest, JpegDecodesToItsSizeAndColours) {
  struct Case {
    const char* name;
    bool grey;
    Color32 colour;
    Color32 expected;
  };
  const Case cases[] = {
      {"rgb", false, {200, 40, 90, 255}, {200, 40, 90, 255}},
      {"grey", true, {120, 0, 0, 255}, {120, 120, 120, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture texture(1, 1);
    std::string error;
    // JPEG works in blocks of 8 × 8, so 17 × 9 leaves partly filled blocks at the right and top
    // edges. The far corner (16, 8), read below, lies in one of them.
    ASSERT_TRUE(texture.LoadImage(MakeJpeg(17, 9, c.colour, c.grey), &error)) << error;
    EXPECT_EQ(17, texture.width());
    EXPECT_EQ(9, texture.height());
    ExpectNear(c.expected, texture.GetPixel32(0, 0), 3);
    ExpectNear(c.expected, texture.GetPixel32(16, 8), 3);
  }
}

// Content keys ending in .jpg or .jpeg are textures as .png ones are: as a texture, a sprite and the
// picture under an atlas; a PNG under a .jpg key still reads (the bytes decide the decoder).
TEST(TextureTest, JpegContentKeysDecodeAsTexturesSpritesAndAtlasPictures) {
  const std::vector<std::uint8_t> jpeg = MakeJpeg(8, 6, {30, 160, 220, 255});
  for (const char* key : {"Assets/Res/Photo.jpg", "Assets/Res/Photo.jpeg"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(engine::ResourceType::Texture, engine::ResourceTypeForKey(key));
    // With type Any the key's ending decides what is made. The last argument supplies other files
    // the asset refers to; a plain picture refers to none, so it is null.
    auto texture = engine::DecodeAsset(key, engine::ResourceType::Any, jpeg, nullptr);
    ASSERT_TRUE(texture) << texture.message();
    EXPECT_EQ(8, std::static_pointer_cast<Texture>(*texture)->width());
    auto sprite = engine::DecodeAsset(key, engine::ResourceType::Sprite, jpeg, nullptr);
    ASSERT_TRUE(sprite) << sprite.message();
    EXPECT_EQ(6, std::static_pointer_cast<engine::Sprite>(*sprite)->rect().height);
  }
  const std::string atlas_text = R"({"texture": "Assets/Res/Icons.jpg", "sprites": {"icon": [0, 0, 4, 4]}})";
  // The atlas text names its picture by key, and the decoder asks the callback for it. This one
  // answers with the JPEG bytes whatever the key.
  auto atlas = engine::DecodeAsset("Assets/Res/Icons.spriteatlas", engine::ResourceType::Any,
                                   {reinterpret_cast<const std::uint8_t*>(atlas_text.data()), atlas_text.size()},
                                   [&](const std::string&, std::string*) { return std::optional(jpeg); });
  ASSERT_TRUE(atlas) << atlas.message();
  ExpectNear({30, 160, 220, 255}, std::static_pointer_cast<engine::SpriteAtlas>(*atlas)->texture()->GetPixel32(1, 1), 3);

  Texture png_source(3, 2);
  auto png_under_jpg = engine::DecodeAsset("Assets/Res/Odd.jpg", engine::ResourceType::Any, png_source.EncodeToPNG(), nullptr);
  ASSERT_TRUE(png_under_jpg) << png_under_jpg.message();
  EXPECT_EQ(3, std::static_pointer_cast<Texture>(*png_under_jpg)->width());
}

TEST(TextureTest, BadBytesLeaveTheTextureAndSayWhy) {
  std::vector<std::uint8_t> jpeg = MakeJpeg(8, 8, {1, 2, 3, 255});
  std::vector<std::uint8_t> png = Texture(4, 4).EncodeToPNG();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // The cut JPEG has just its start marker and JFIF header, 2 + 18 bytes. The cut PNG keeps its
  // signature and header chunk, 8 + 25 bytes, and a little more. Both are recognised by their
  // first bytes and then fail, and the reason names their format; bytes of neither kind are
  // reported as not being a PNG.
  const Case cases[] = {
      {"empty", {}, "not a PNG file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG file"},
      {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}, "bad JPEG file"},
      {"png cut short", {png.begin(), png.begin() + 40}, "bad PNG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture texture(2, 2);
    // A marked pixel reveals a load that resized or cleared the texture before it found the bytes
    // to be bad.
    texture.SetPixel32(1, 1, {5, 6, 7, 8});
    std::string error;
    EXPECT_FALSE(texture.LoadImage(c.bytes, &error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    EXPECT_EQ(2, texture.width());
    EXPECT_EQ((Color32{5, 6, 7, 8}), texture.GetPixel32(1, 1));
  }
}

TEST(TextureTest, WholeTextureSpriteTakesThePivotAndHasNoBorder) {
  auto texture = std::make_shared<Texture>(40, 20);
  auto sprite = engine::Sprite::WholeTexture(texture, {0, 0});
  // The rectangle covers all of the texture in pixels, and the given pivot {0, 0} is passed
  // through unchanged.
  EXPECT_EQ((engine::Rect{0, 0, 40, 20}), sprite->rect());
  EXPECT_EQ((engine::Vector2{0, 0}), sprite->pivot());
  EXPECT_EQ(engine::Vector4{}, sprite->border());
}

}  // namespace
