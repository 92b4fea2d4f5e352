// gameclient run on a content source tree: development mode, keys read straight from the tree's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/gameclient/demo_tree.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;


std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The launcher loads its text table by key as soon as the server list has answered (here: refused
// at once), so whether the table's file is in the tree decides whether that keyed load finds it.
TEST(RunSourceTree, KeysResolveToTheTreesFiles) {
  const std::string kTableMissing = "error\tLocalizationManager: the table Assets/Res/Text/English.txt did not load";
  for (bool with_table : {true, false}) {
    testsupport::TempDir dir;
    const fs::path tree = dir.File("tree");
    gameclient_test::CopyDemoLauncher(tree);
    if (with_table) {
      fs::create_directories(tree / "Assets/Res/Text");
      std::ofstream(tree / "Assets/Res/Text/English.txt") << R"({"keys": ["LC_WORD_TEXT_CHECK_UPDATE"], "values": ["Checking"]})";
    }
    auto result = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + tree.string() + "' --frames 30 --quiet --data '" +
                                          dir.File("data").string() + "' --log '" + dir.File("client.log").string() + "'");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string log = ReadAll(dir.File("client.log"));
    EXPECT_NE(log.find("log\tdevelopment mode: content keys read from the source tree " + fs::canonical(tree).string() + "\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(kTableMissing) == std::string::npos, with_table) << log;
  }
}

}  // namespace
