// Path confinement: which names and relative paths stay inside their folder.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/path_confinement.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Covers three questions: whether a string is one plain segment, whether a relative path may be
// joined to a root, and whether a path lies in a folder. The cases include near misses, such as
// "..." and "a..b.txt", where dots are fine because they do not form a whole parent segment.
TEST(PathConfinement, OnlyOnePlainSegmentIsAPlainName) {
  using namespace std::string_literals;
  for (std::string name : {"bundle", "a.b", "...", ".hidden"}) EXPECT_TRUE(engine::IsPlainPathSegment(name)) << name;
  // The s suffix keeps the embedded null; a plain literal would end at "a" and pass as a good
  // name.
  for (std::string name : {""s, "."s, ".."s, "a/b"s, "a\\b"s, "/"s, "a\0b"s}) {
    EXPECT_FALSE(engine::IsPlainPathSegment(name)) << name;
  }
}

TEST(PathConfinement, ARelativePathWithoutParentSegmentsStaysUnderTheRoot) {
  const fs::path root = "/pkg";
  const struct {
    const char* relative;
    std::optional<fs::path> expected;
  } cases[] = {
      {"a.txt", fs::path("/pkg/a.txt")},
      {"sub/a..b.txt", fs::path("/pkg/sub/a..b.txt")},
      {"", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"../a.txt", std::nullopt},
      {"sub/../../a.txt", std::nullopt},
      {"sub/..", std::nullopt},
  };
  // A parent segment is refused wherever it stands, even in "sub/..", which would only lead back
  // to the root.
  for (const auto& c : cases) {
    engine::Result<fs::path> path = engine::PathUnderRoot(root, c.relative);
    EXPECT_EQ(std::optional<fs::path>(path), c.expected) << c.relative;
    if (!c.expected) {
      EXPECT_EQ(path.code(), engine::StatusCode::refused_path) << c.relative;
    }
  }
  // An empty root is refused too, as joining to it would leave a path relative to the working
  // directory.
  EXPECT_EQ(engine::PathUnderRoot({}, "a.txt").code(), engine::StatusCode::refused_path);
}

TEST(PathConfinement, InsideAFolderComparesWholeSegments) {
  EXPECT_TRUE(engine::IsInsideFolder("/a/b/c", "/a/b"));
  EXPECT_TRUE(engine::IsInsideFolder("/a/b", "/a/b"));
  EXPECT_TRUE(engine::IsInsideFolder("/a/b/c", "/a/b/"));
  // A plain comparison of characters would accept this, since "/a/bc" begins with "/a/b".
  EXPECT_FALSE(engine::IsInsideFolder("/a/bc", "/a/b"));
  EXPECT_FALSE(engine::IsInsideFolder("/a", "/a/b"));
}

}  // namespace
}  // namespace enginetest
