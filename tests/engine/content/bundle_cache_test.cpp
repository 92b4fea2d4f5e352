// The bundle cache's layout, its versions, clearing, and the names and hashes it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/bundle_cache.h"
#include "tests/support/temp_dir.h"

namespace webtest {
namespace {

using engine::BundleCache;
using engine::Hash128;

// Exercises a bundle cache on disk, each test in a temporary folder of its own. Bundle bytes go in
// under a name and a parsed hash, are found again by the same pair, and are removed by version, by
// name or all together. Hash parsing is tested first because the hash text becomes a folder name.
// The later tests set the limits: clearing must spare files that are not cached versions, and a
// name must not lead out of the root.
const std::vector<std::uint8_t> kBytes = {1, 2, 3};

TEST(Hash128Test, ParsesExactly32HexDigits) {
  const std::optional<Hash128> hash = Hash128::Parse("00112233445566778899AABBCCDDEEFF");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->bytes[0], 0x00);
  EXPECT_EQ(hash->bytes[15], 0xFF);
  EXPECT_EQ(hash->ToString(), "00112233445566778899aabbccddeeff");
  // In turn: empty, too short, one digit too many, and the right length with a letter that is not
  // hex.
  for (const char* bad : {"", "0011", "00112233445566778899aabbccddeeff0", "g0112233445566778899aabbccddeeff"}) {
    EXPECT_FALSE(Hash128::Parse(bad)) << bad;
  }
}

TEST(BundleCacheTest, StoresEachVersionUnderNameAndHash) {
  testsupport::TempDir dir;
  BundleCache cache(dir.path());
  const Hash128 one = *Hash128::Parse("11111111111111111111111111111111");
  const Hash128 two = *Hash128::Parse("22222222222222222222222222222222");
  EXPECT_FALSE(cache.Has("ui", one));
  ASSERT_TRUE(cache.Store("ui", one, kBytes));
  ASSERT_TRUE(cache.Store("ui", two, std::vector<std::uint8_t>{9}));
  // Name and hash are both folder levels, so two versions of one bundle have separate files.
  EXPECT_EQ(cache.Path("ui", one), dir.path() / "ui" / "11111111111111111111111111111111" / "__data");
  EXPECT_TRUE(cache.Has("ui", one));
  EXPECT_EQ(std::optional<std::vector<std::uint8_t>>(cache.Read("ui", one)), kBytes);
  EXPECT_EQ(cache.Versions("ui").size(), 2u);

  EXPECT_TRUE(cache.Remove("ui", one));
  EXPECT_FALSE(cache.Has("ui", one));
  EXPECT_TRUE(cache.Has("ui", two));
  // Uses the same hash as a removed "ui" version, so clearing by name has to go by the name alone.
  ASSERT_TRUE(cache.Store("fx", one, kBytes));
  EXPECT_TRUE(cache.ClearName("ui"));
  EXPECT_TRUE(cache.Versions("ui").empty());
  EXPECT_TRUE(cache.Has("fx", one));
  EXPECT_TRUE(cache.Clear());
  EXPECT_FALSE(cache.Has("fx", one));
}

TEST(BundleCacheTest, ClearingDeletesOnlyVersionsAndKeepsOtherFilesOfASharedRoot) {
  testsupport::TempDir dir;
  BundleCache cache(dir.path());
  const Hash128 one = *Hash128::Parse("11111111111111111111111111111111");
  // What else the content cache folder holds: a download record, downloaded files, a catalog.
  for (const char* name : {"CachedFiles.txt", "catalog_1.0.0.json", "ui/11111111111111111111111111111111.bundle"}) {
    // The third name lies in a subfolder, which an output stream would not create by itself.
    std::filesystem::create_directories(dir.File(name).parent_path());
    std::ofstream(dir.File(name)) << "kept";
  }
  ASSERT_TRUE(cache.Store("ui", one, kBytes));
  ASSERT_TRUE(cache.Store("fx", one, kBytes));
  // The "ui" folder now holds a version folder and a loose file whose name starts with the same 32
  // digits; just the folder may go.
  EXPECT_TRUE(cache.ClearName("ui"));
  EXPECT_FALSE(cache.Has("ui", one));
  EXPECT_TRUE(cache.Has("fx", one));
  ASSERT_TRUE(cache.Store("ui", one, kBytes));
  EXPECT_TRUE(cache.Clear());
  EXPECT_FALSE(cache.Has("ui", one));
  EXPECT_FALSE(cache.Has("fx", one));
  EXPECT_FALSE(std::filesystem::exists(dir.File("fx"))) << "a name folder left empty goes";
  for (const char* name : {"CachedFiles.txt", "catalog_1.0.0.json", "ui/11111111111111111111111111111111.bundle"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
  }
}

TEST(BundleCacheTest, NamesThatLeaveTheRootAreRefused) {
  testsupport::TempDir dir;
  // The root is one level down, so "../escape" would land inside the temporary folder, where the
  // last check can look for it.
  BundleCache cache(dir.path() / "cache");
  const Hash128 hash{};
  for (const char* name : {"", ".", "..", "../escape", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    const engine::Status stored = cache.Store(name, hash, kBytes);
    EXPECT_EQ(stored.code(), engine::StatusCode::refused_path);
    EXPECT_EQ(stored.message(), "invalid bundle name \"" + std::string(name) + "\"");
    EXPECT_EQ(cache.Read(name, hash).code(), engine::StatusCode::refused_path);
    // A path carries no status, so an empty one is how refusal shows.
    EXPECT_TRUE(cache.Path(name, hash).empty());
  }
  // An acceptable name with nothing stored gets a different code from a refused one.
  EXPECT_EQ(cache.Read("ui", hash).code(), engine::StatusCode::not_found);
  EXPECT_EQ(BundleCache().Store("ui", hash, kBytes).message(), "the bundle cache has no root folder");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

}  // namespace
}  // namespace webtest
