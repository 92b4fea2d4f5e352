// gameclient run --stats-every: what the run holds, logged every N frames of the demo's play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/gameclient/client_runner.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// Runs the demo inside the test process for 35 frames with stats asked for on each tenth, then
// reads the log file back once the run has returned. Lines that are not stats are skipped, and the
// figures are checked only against loose floors because they differ between machines.
TEST(RunStats, EveryNthFrameLogsMemoryLuaHeapFilesObjectsTasksAndOperations) {
  testsupport::TempDir dir;
  gameclient::RunOptions options;
  options.package = (fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo").string();
  options.offline = true;
  options.data_dir = dir.File("data").string();
  options.log_file = dir.File("run.log").string();
  options.quiet = true;
  options.frames = 35;
  options.stats_every = 10;
  ASSERT_EQ(gameclient::RunClient(options), 0);

  std::ifstream log(options.log_file);
  // The whole line has to match, so a changed label or unit shows up as a missing frame in the
  // last check.
  const std::regex line(R"(^log\tstats: frame (\d+): rss (\d+) KB, lua (\d+) KB, (\d+) files, (\d+) objects, (\d+) tasks, (\d+) content operations$)");
  std::vector<int> frames;
  for (std::string text; std::getline(log, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    frames.push_back(std::stoi(m[1]));
    EXPECT_GT(std::stoull(m[2]), 1000u) << text;  // a process holds megabytes
    EXPECT_GT(std::stoull(m[3]), 0u) << text << ": the demo's scripts are loaded";
    EXPECT_GE(std::stoull(m[4]), 3u) << text << ": standard input, output and error at least";
    EXPECT_GT(std::stoull(m[5]), 0u) << text << ": the boot scene lives";
  }
  // Frame 0 logs nothing, and the five frames after 30 add no closing line.
  EXPECT_EQ(frames, (std::vector<int>{10, 20, 30}));
}

}  // namespace
