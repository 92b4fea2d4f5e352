// AtomicFile: the target is replaced whole or not at all, and no temporary file outlives a write.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "storage/atomic_file.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

using Common::Utils::AtomicFile;
using storagetest::Names;
using storagetest::ReadRaw;
using storagetest::WriteRaw;

namespace {

using Texts = std::vector<std::string>;
using NameSet = std::set<std::string>;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and its
// own log capture. Exact checks on file names and error lines depend on that.
class AtomicFileTest : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return dir.File(name).string(); }
  Texts ErrorLines() { return capture_->Messages(engine::LogKind::Error); }

  testsupport::TempDir dir;

 private:
  engine::ScopedLogCapture capture_;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNothingElse) {
  // The old text is longer than the new one, so a write over it without truncation would leave a
  // tail behind and fail the comparison.
  WriteRaw(Path("record.txt"), "old content that is longer");
  EXPECT_TRUE(AtomicFile::WriteAllText(Path("record.txt"), "new"));
  EXPECT_EQ(ReadRaw(Path("record.txt")), "new");
  EXPECT_TRUE(AtomicFile::WriteAllBytes(Path("record.txt"), {0, 1, 2}));
  // The length is given explicitly because the first byte is zero; without it the expected string
  // would be empty.
  EXPECT_EQ(ReadRaw(Path("record.txt")), std::string("\0\1\2", 3));
  EXPECT_EQ(Names(dir.path()), NameSet{"record.txt"});
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(AtomicFileTest, CreatesMissingFolders) {
  EXPECT_TRUE(AtomicFile::WriteAllText(Path("a/b/c.json"), "{}"));
  EXPECT_EQ(ReadRaw(Path("a/b/c.json")), "{}");
  EXPECT_EQ(Names(dir.File("a/b")), NameSet{"c.json"});
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
  WriteRaw(Path("record.txt"), "old");
  {
    // With a limit of 4096 bytes the write of 10000 cannot finish. The block ends the limit
    // object's life before the results are read back.
    storagetest::FileSizeLimit limit(4096);
    EXPECT_FALSE(AtomicFile::WriteAllText(Path("record.txt"), std::string(10000, 'n')));
  }
  EXPECT_EQ(ReadRaw(Path("record.txt")), "old");
  EXPECT_EQ(Names(dir.path()), NameSet{"record.txt"});
  EXPECT_EQ(ErrorLines(), Texts{"AtomicFile.WriteAllText failed! path = " + Path("record.txt") +
                                " with err = File too large"});
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporary) {
  // The target is a folder with a file in it, and a regular file cannot be renamed over a folder.
  WriteRaw(Path("folder/inside.txt"), "x");
  EXPECT_FALSE(AtomicFile::WriteAllBytes(Path("folder"), {1}));
  EXPECT_EQ(Names(dir.path()), NameSet{"folder"});
  EXPECT_EQ(ErrorLines(), Texts{"AtomicFile.WriteAllBytes failed! path = " + Path("folder") +
                                " with err = Is a directory"});
  // An empty path fails without a log line: the count stays at the one error from the call above.
  EXPECT_FALSE(AtomicFile::WriteAllText("", "x"));
  EXPECT_EQ(ErrorLines().size(), 1u);
}

}  // namespace
