// Reference pictures: load, compare, write mismatches.
#include "tests/engine/render/capture_reference.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/whole_file.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// Compares a picture with a stored PNG, or stores the picture as that PNG when the environment
// asks for it. MatchesReference settles the update mode first, then loads and decodes the
// reference, compares the sizes and last the pixel bytes. Difference depends on that order,
// because it reads both pictures at the same offsets. Mismatch pictures go under the working
// folder, so a failing comparison leaves the references as they were.
fs::path ReferencePath(const std::string& name) { return fs::path(TEST_FIXTURES_DIR) / "render" / (name + ".png"); }

bool WritePng(const fs::path& path, const engine::RgbaImage& image) {
  std::optional<std::vector<std::uint8_t>> png = engine::EncodePng(image);
  if (!png) return false;
  std::error_code ec;
  // The error-code overload does not throw. If the folder cannot be made, the stream below fails
  // to open and its state turns the result into false.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  return static_cast<bool>(out);
}

// Both pictures must have the same size, since expected is read at offsets counted from actual.
// Alpha takes part in the comparison, but the output is opaque throughout.
engine::RgbaImage Difference(const engine::RgbaImage& actual, const engine::RgbaImage& expected, int* differing) {
  engine::RgbaImage diff{actual.width, actual.height, std::vector<std::uint8_t>(actual.pixels.size())};
  *differing = 0;
  for (size_t i = 0; i < actual.pixels.size(); i += 4) {
    const bool same = std::equal(actual.pixels.begin() + i, actual.pixels.begin() + i + 4, expected.pixels.begin() + i);
    if (!same) ++*differing;
    // Dividing the sum of three channels by 12 gives a quarter of their average: white becomes 765
    // / 12 = 63, dark enough for the red pixels to stand out.
    const std::uint8_t grey = static_cast<std::uint8_t>((actual.pixels[i] + actual.pixels[i + 1] + actual.pixels[i + 2]) / 12);
    diff.pixels[i] = same ? grey : 255;
    diff.pixels[i + 1] = same ? grey : 0;
    diff.pixels[i + 2] = same ? grey : 0;
    diff.pixels[i + 3] = 255;
  }
  return diff;
}

}  // namespace

::testing::AssertionResult MatchesReference(const engine::RgbaImage& actual, const std::string& name) {
  const fs::path reference = ReferencePath(name);
  const char* update = std::getenv("RENDER_UPDATE_REFERENCES");
  // Updating needs exactly the value 1. With the variable unset or set to something else, the
  // comparison runs.
  if (update && std::string(update) == "1") {
    if (!WritePng(reference, actual)) return ::testing::AssertionFailure() << "could not write " << reference;
    return ::testing::AssertionSuccess() << "wrote " << reference;
  }
  auto bytes = engine::ReadWholeFile(reference);
  if (!bytes) {
    return ::testing::AssertionFailure() << "no reference " << reference << " (RENDER_UPDATE_REFERENCES=1 makes it)";
  }
  auto expected = engine::DecodePng(*bytes);
  if (!expected) return ::testing::AssertionFailure() << reference << " does not decode: " << expected.message();

  const fs::path out_dir = fs::current_path() / "render-mismatch";
  const fs::path actual_path = out_dir / (name + ".actual.png");
  // Pictures of unequal size have no pixel-to-pixel match, so this returns before Difference and
  // writes just the actual picture.
  if (expected->width != actual.width || expected->height != actual.height) {
    WritePng(actual_path, actual);
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << " differs from "
                                         << reference << " (" << expected->width << "x" << expected->height
                                         << "); the actual picture is " << actual_path;
  }
  if (expected->pixels == actual.pixels) return ::testing::AssertionSuccess();
  int differing = 0;
  const engine::RgbaImage diff = Difference(actual, *expected, &differing);
  const fs::path diff_path = out_dir / (name + ".diff.png");
  WritePng(actual_path, actual);
  WritePng(diff_path, diff);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << reference << "; actual: " << actual_path
                                       << ", difference: " << diff_path;
}

}  // namespace rendertest
