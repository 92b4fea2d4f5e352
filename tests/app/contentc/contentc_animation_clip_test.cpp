// contentc build and animation clips: a well-formed .anim.json packs, a malformed one stops the build
// with the file and the problem named.
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

// Writes a starter game with contentc, then builds it twice into the same folders: once with one
// sound clip, and once more with two bad clips added beside it, reading the exit code and stderr
// each time.
testsupport::ProcessResult Contentc(const std::string& args) {
  return testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' " + args);
}
std::string Q(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(ContentcAnimationClips, AMalformedClipIsNamedWithItsProblemAndAGoodOnePacks) {
  testsupport::TempDir dir;
  const fs::path game = dir.File("game"), package = dir.File("package"), server = dir.File("server");
  ASSERT_EQ(Contentc("init " + Q(game)).exit_code, 0);
  const std::string build = "build " + Q(game) + " --package " + Q(package) + " --server " + Q(server);
  WriteFile(game / "Assets/Configs/Open.anim.json",
            R"({"length": 1, "curves": [{"property": "localScale.x", "keys": [{"time": 0, "value": 1}]}]})");
  auto good = Contentc(build);
  EXPECT_EQ(good.exit_code, 0) << good.err;

  // This clip is valid JSON, so its problem is placed by the curve's index and not by line and
  // column.
  WriteFile(game / "Assets/Configs/Shut.anim.json", R"({"curves": [{"property": "size.x", "keys": []}]})");
  WriteFile(game / "Assets/Configs/Torn.anim.json", R"({"length": )");
  auto bad = Contentc(build);
  EXPECT_EQ(bad.exit_code, 1);
  const std::string lines[] = {
      "contentc: error: " + (game / "Assets/Configs/Shut.anim.json").string() +
          ": bad animation clip: curves[0]: unknown property \"size.x\"",
      "contentc: error: " + (game / "Assets/Configs/Torn.anim.json").string() + ":1:12: bad JSON: Invalid value.",
  };
  // The added newline makes each message match up to its end; the order of the two is left open.
  for (const std::string& line : lines) EXPECT_NE(bad.err.find(line + "\n"), std::string::npos) << line << "\nin:\n" << bad.err;
}

}  // namespace
}  // namespace contenttest
