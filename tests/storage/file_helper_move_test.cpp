// FileHelper single-file delete, rename and copy: replacement, missing sources and failures that keep data.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/log.h"
#include "storage/file_helper.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

using Common::Utils::FileHelper;
using namespace storagetest;
namespace fs = std::filesystem;

namespace {

// Covers deletion, renaming and copying of single files, above all what is left on disk
// afterwards. Each test writes its files raw, makes the call, then compares contents and the full
// list of names, so a leftover or lost file shows up. Failures are provoked by real conditions: a
// folder at the destination, a regular file used as a folder, or a size limit that stops a copy
// part way. Tests across file systems get their second folder from OtherFileSystem and are skipped
// without one.
class FileHelperMove : public storagetest::FileHelperTest {};

// A folder on another file system than `dir`, or none when the machine has only one.
std::unique_ptr<testsupport::TempDir> OtherFileSystem(const fs::path& than) {
  struct stat a {}, b {};
  // Equal device numbers mean both paths are on one file system, where a plain rename would work
  // and the test would prove nothing. A failed stat, for example without /dev/shm, gives null as
  // well.
  if (::stat(than.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return nullptr;
  try {
    return std::make_unique<testsupport::TempDir>("/dev/shm");
  } catch (const std::exception&) {
    // A folder that cannot be made there counts as no second file system, so the test is skipped
    // instead of failing.
    return nullptr;
  }
}

TEST_F(FileHelperMove, DeleteFileRemovesReadOnlyFilesAndIsTrueWhenMissing) {
  WriteRaw(Path("ro.txt"), "x");
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);
  EXPECT_TRUE(FileHelper::SafeDeleteFile(Path("ro.txt")));
  EXPECT_FALSE(fs::exists(Path("ro.txt")));
  // The file is already gone, which is the state asked for, so the answer is true. The empty path
  // below is refused.
  EXPECT_TRUE(FileHelper::SafeDeleteFile(Path("ro.txt")));
  EXPECT_FALSE(FileHelper::SafeDeleteFile(""));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperMove, RenameReplacesTheDestination) {
  WriteRaw(Path("src.txt"), "new");
  WriteRaw(Path("dst.txt"), "old");
  // A renamed file keeps its own permission bits, so dst.txt would end up read-only if they were
  // not reset; the check for OwnerCanWrite relies on this.
  fs::permissions(Path("src.txt"), fs::perms::owner_read);
  EXPECT_TRUE(FileHelper::SafeRenameFile(Path("src.txt"), Path("dst.txt")));
  EXPECT_EQ(Names(dir.path()), NameSet{"dst.txt"});
  EXPECT_EQ(ReadRaw(Path("dst.txt")), "new");
  EXPECT_TRUE(storagetest::OwnerCanWrite(Path("dst.txt")));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperMove, RenameOfAMissingSourceChangesNothing) {
  WriteRaw(Path("dst.txt"), "old");
  // A missing source counts as success and the destination stays as it was. SafeCopyFile answers
  // false in the same situation.
  EXPECT_TRUE(FileHelper::SafeRenameFile(Path("missing.txt"), Path("dst.txt")));
  EXPECT_EQ(ReadRaw(Path("dst.txt")), "old");
  EXPECT_FALSE(FileHelper::SafeRenameFile("", Path("dst.txt")));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperMove, RenameOrCopyOntoItselfKeepsTheFile) {
  WriteRaw(Path("same.txt"), "keep");
  // Source and destination are one file here, so removing the destination first would destroy the
  // only copy.
  EXPECT_TRUE(FileHelper::SafeRenameFile(Path("same.txt"), Path("same.txt")));
  EXPECT_TRUE(FileHelper::SafeCopyFile(Path("same.txt"), Path("same.txt")));
  EXPECT_EQ(ReadRaw(Path("same.txt")), "keep");
  EXPECT_EQ(Names(dir.path()), NameSet{"same.txt"});
}

TEST_F(FileHelperMove, FailedRenameKeepsSourceAndDestination) {
  WriteRaw(Path("src.txt"), "new");
  // Makes dst a folder with a file in it, which a regular file cannot replace.
  WriteRaw(Path("dst/inside.txt"), "old");
  EXPECT_FALSE(FileHelper::SafeRenameFile(Path("src.txt"), Path("dst")));
  // The rename line has "with err: " where the other methods write "with err = ", and it names the
  // source path alone.
  EXPECT_EQ(ErrorLines(), Texts{"SafeRenameFile failed! path = " + Path("src.txt") + " with err: Is a directory"});
  EXPECT_EQ(ReadRaw(Path("src.txt")), "new");
  EXPECT_EQ(ReadRaw(Path("dst/inside.txt")), "old");
}

TEST_F(FileHelperMove, RenameAcrossFileSystemsReplacesTheDestination) {
  auto other = OtherFileSystem(dir.path());
  if (!other) GTEST_SKIP() << "needs a second file system at /dev/shm";
  WriteRaw(other->File("src.txt"), "new");
  WriteRaw(Path("dst.txt"), "old");
  // The system's rename does not work between file systems, so the content has to be copied and
  // the source removed afterwards.
  EXPECT_TRUE(FileHelper::SafeRenameFile(other->File("src.txt").string(), Path("dst.txt")));
  EXPECT_EQ(ReadRaw(Path("dst.txt")), "new");
  EXPECT_TRUE(Names(other->path()).empty());
  EXPECT_EQ(Names(dir.path()), NameSet{"dst.txt"});
}

TEST_F(FileHelperMove, FailedRenameAcrossFileSystemsKeepsTheDestination) {
  auto other = OtherFileSystem(dir.path());
  if (!other) GTEST_SKIP() << "needs a second file system at /dev/shm";
  // At 10000 bytes the source is larger than the 4096 allowed below, so the copy breaks off before
  // it is complete.
  WriteRaw(other->File("src.txt"), std::string(10000, 'n'));
  WriteRaw(Path("dst.txt"), "old");
  {
    storagetest::FileSizeLimit limit(4096);
    EXPECT_FALSE(FileHelper::SafeRenameFile(other->File("src.txt").string(), Path("dst.txt")));
  }
  EXPECT_EQ(ErrorLines(), Texts{"SafeRenameFile failed! path = " + other->File("src.txt").string() +
                                " with err: File too large"});
  // The old content must survive whole, so the destination may not be touched until the new
  // content is complete.
  EXPECT_EQ(ReadRaw(Path("dst.txt")), "old");
  EXPECT_EQ(Names(dir.path()), NameSet{"dst.txt"});  // no temporary file left
  // The source may go only after a complete copy, so here it still has its full size.
  EXPECT_EQ(ReadRaw(other->File("src.txt")).size(), 10000u);
}

TEST_F(FileHelperMove, CopyCreatesFoldersAndReplacesAReadOnlyDestination) {
  WriteRaw(Path("src.txt"), "new");
  EXPECT_TRUE(FileHelper::SafeCopyFile(Path("src.txt"), Path("a/b/dst.txt")));
  EXPECT_EQ(ReadRaw(Path("a/b/dst.txt")), "new");

  WriteRaw(Path("ro.txt"), "old");
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);
  EXPECT_TRUE(FileHelper::SafeCopyFile(Path("src.txt"), Path("ro.txt")));
  EXPECT_EQ(ReadRaw(Path("ro.txt")), "new");
  EXPECT_EQ(ReadRaw(Path("src.txt")), "new");
  // The source is still there, unlike after a rename, and no extra file remains next to the
  // destinations.
  EXPECT_EQ(Names(dir.path()), (NameSet{"a", "ro.txt", "src.txt"}));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperMove, CopyOfAMissingSourceIsFalseWithoutLog) {
  // There is nothing to copy, so the answer is false, but a missing source is not logged as an
  // error.
  EXPECT_FALSE(FileHelper::SafeCopyFile(Path("missing.txt"), Path("dst.txt")));
  EXPECT_FALSE(FileHelper::SafeCopyFile("", Path("dst.txt")));
  EXPECT_FALSE(fs::exists(Path("dst.txt")));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperMove, CopyUnderARegularFileLogsItsLine) {
  WriteRaw(Path("src.txt"), "x");
  // The destination lies below src.txt itself, a regular file, so its folder cannot be created.
  EXPECT_FALSE(FileHelper::SafeCopyFile(Path("src.txt"), Path("src.txt/dst.txt")));
  // The label is spelled formFile in the logged text, and the comparison is exact.
  EXPECT_EQ(ErrorLines(), Texts{"SafeCopyFile failed! formFile = " + Path("src.txt") + ", toFile = " +
                                Path("src.txt/dst.txt") + ", with err = Not a directory"});
}

TEST_F(FileHelperMove, FailedCopyKeepsTheOldDestination) {
  WriteRaw(Path("src.bin"), std::string(10000, 'n'));
  WriteRaw(Path("dst.bin"), "old");
  {
    storagetest::FileSizeLimit limit(4096);
    EXPECT_FALSE(FileHelper::SafeCopyFile(Path("src.bin"), Path("dst.bin")));
  }
  // Even the bytes that fitted under the limit must not reach the old file.
  EXPECT_EQ(ReadRaw(Path("dst.bin")), "old");
  EXPECT_EQ(Names(dir.path()), (NameSet{"dst.bin", "src.bin"}));
  EXPECT_EQ(ErrorLines(), Texts{"SafeCopyFile failed! formFile = " + Path("src.bin") + ", toFile = " +
                                Path("dst.bin") + ", with err = File too large"});
}

}  // namespace
