// Temporary files beside a target: fresh names, and the sweep that deletes only what dead writers left.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/temp_files.h"
#include "tests/support/temp_dir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TempFiles, NamesAreFreshAndCarryTheWritersProcessId) {
  const fs::path target = "/data/cache/CachedFiles.txt";
  const fs::path one = engine::TempPathBeside(target);
  const fs::path two = engine::TempPathBeside(target);
  EXPECT_NE(one, two);
  EXPECT_EQ(one.parent_path(), target.parent_path());
  EXPECT_EQ(one.string().rfind("/data/cache/CachedFiles.txt." + std::to_string(::getpid()) + "-", 0), 0u) << one;
  EXPECT_EQ(one.extension(), ".tmp");
}

TEST(TempFiles, TheSweepDeletesOnlyFilesOfWritersThatNoLongerRunOncePerFolder) {
  const pid_t gone = ::fork();  // a process id that no longer runs once reaped
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  testsupport::TempDir dir;
  const struct {
    std::string name;
    bool kept;
  } files[] = {
      {"v1.bundle", true},                                          // the target itself
      {"v1.bundle." + dead + "-7.tmp", false},                      // left by a killed writer
      {"v1.bundle." + std::to_string(::getppid()) + "-3.tmp", true},  // a live writer's
      {"v1.bundle." + std::to_string(::getpid()) + "-1.tmp", true},   // this process's own
      {"v2.bundle." + dead + "-7.tmp", false},                      // another target's, in the same folder
      {"v1.bundle." + dead + ".tmp", true},                         // not a temporary file name
      {"v1.bundle.x" + dead + "-7.tmp", true},
  };
  std::vector<std::string> kept;
  for (const auto& file : files) {
    std::ofstream(dir.File(file.name)) << "half";
    if (file.kept) kept.push_back(file.name);
  }
  std::sort(kept.begin(), kept.end());
  engine::RemoveAbandonedTempFiles(dir.File("v1.bundle"));
  EXPECT_EQ(NamesIn(dir.path()), kept);

  // The folder was swept: later writes into it (here through another spelling of it) do not scan again.
  const std::string later = "v3.bundle." + dead + "-1.tmp";
  std::ofstream(dir.File(later)) << "half";
  engine::RemoveAbandonedTempFiles(dir.path() / "." / "v3.bundle");
  EXPECT_TRUE(fs::exists(dir.File(later)));

  // A folder that does not exist yet is swept once it does.
  engine::RemoveAbandonedTempFiles(dir.File("missing/v1.bundle"));  // nothing to do, no throw
  fs::create_directory(dir.File("missing"));
  std::ofstream(dir.File("missing/v1.bundle." + dead + "-2.tmp")) << "half";
  engine::RemoveAbandonedTempFiles(dir.File("missing/v1.bundle"));
  EXPECT_TRUE(NamesIn(dir.File("missing")).empty());
}

}  // namespace
}  // namespace enginetest
