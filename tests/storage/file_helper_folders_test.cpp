// FileHelper folder operations on real trees: delete, clear, delete and copy by pattern, file counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "storage/file_helper.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

using Common::Utils::FileHelper;
using namespace storagetest;
namespace fs = std::filesystem;

namespace {

// Runs the folder operations against a real tree in a temporary folder, which SetUp rebuilds
// before each test. The tree has four files on three levels, one of them read-only, and an empty
// folder, so depth, permissions and folders without files are covered. Tests look at the disk
// through Names, ReadRaw and the file system calls rather than relying on the returned bool alone.
// ErrorLines then separates a silent refusal from a failure that must be logged.
class FileHelperFolders : public storagetest::FileHelperTest {
 protected:
  // tree/ a.txt, b.log, sub/c.txt (read-only), sub/deep/d.txt, sub/empty/
  void SetUp() override {
    WriteRaw(dir.File("tree/a.txt"), "a");
    WriteRaw(dir.File("tree/b.log"), "b");
    WriteRaw(dir.File("tree/sub/c.txt"), "c");
    WriteRaw(dir.File("tree/sub/deep/d.txt"), "d");
    fs::create_directories(dir.File("tree/sub/empty"));
    // Comes after the writes because owner_read replaces the file's other permission bits, and an
    // ordinary user could not write the content afterwards.
    fs::permissions(dir.File("tree/sub/c.txt"), fs::perms::owner_read);
  }
};

TEST_F(FileHelperFolders, DeleteDirRemovesTheWholeTree) {
  EXPECT_TRUE(FileHelper::SafeDeleteDir(Path("tree")));
  EXPECT_FALSE(fs::exists(Path("tree")));
  EXPECT_TRUE(FileHelper::SafeDeleteDir(Path("tree")));  // nothing left: still true
  // An empty path is refused, unlike a folder that is already gone, and neither case logs an
  // error.
  EXPECT_FALSE(FileHelper::SafeDeleteDir(""));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperFolders, ClearDirLeavesAnEmptyFolder) {
  EXPECT_TRUE(FileHelper::SafeClearDir(Path("tree")));
  EXPECT_TRUE(Names(Path("tree")).empty());
  // A folder that does not exist is created together with its parents, so clearing ends with an
  // empty folder in both cases.
  EXPECT_TRUE(FileHelper::SafeClearDir(Path("new/folder")));
  EXPECT_TRUE(fs::is_directory(Path("new/folder")));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperFolders, ClearDirUnderARegularFileLogsItsLine) {
  EXPECT_FALSE(FileHelper::SafeClearDir(Path("tree/a.txt/x")));
  // a.txt is a regular file in the middle of the path, so no folder can be made below it. The
  // whole line is compared, wording and system message included.
  EXPECT_EQ(ErrorLines(), Texts{"SafeClearDir failed! path = " + Path("tree/a.txt/x") + " with err = Not a directory"});
}

TEST_F(FileHelperFolders, DeletingAFolderNeverFollowsLinks) {
  WriteRaw(dir.File("outside/keep.txt"), "keep");
  fs::create_directory_symlink(dir.File("outside"), dir.File("tree/link-to-dir"));
  fs::create_symlink(dir.File("outside/keep.txt"), dir.File("tree/link-to-file"));
  // This link is itself the argument of a delete below, while the two links above are met during
  // the walk through tree.
  fs::create_directory_symlink(dir.File("outside"), dir.File("top-link"));

  EXPECT_TRUE(FileHelper::SafeDeleteDir(Path("tree")));
  EXPECT_TRUE(FileHelper::SafeDeleteDir(Path("top-link")));
  EXPECT_FALSE(fs::exists(Path("tree")));
  // symlink_status looks at the link itself. A plain exists on the path follows the link and would
  // also be false for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("top-link"))));
  EXPECT_EQ(ReadRaw(dir.File("outside/keep.txt")), "keep");
}

TEST_F(FileHelperFolders, DeleteFilesByPatternInAllSubFolders) {
  // top, sub and deep hold the names expected to remain in tree, tree/sub and tree/sub/deep.
  // Patterns apply to files only: "d*" removes d.txt, yet the folder deep stays although its name
  // matches.
  struct Case { const char* pattern; NameSet top, sub, deep; };
  const Case cases[] = {
      {"*.txt", {"b.log", "sub"}, {"deep", "empty"}, {}},
      {"?.log", {"a.txt", "sub"}, {"c.txt", "deep", "empty"}, {"d.txt"}},
      {"d*", {"a.txt", "b.log", "sub"}, {"c.txt", "deep", "empty"}, {}},
      {"*", {"sub"}, {"deep", "empty"}, {}},
      {"txt", {"a.txt", "b.log", "sub"}, {"c.txt", "deep", "empty"}, {"d.txt"}},
  };
  for (const Case& c : cases) {
    // Each row deletes files, so the tree is removed and built afresh; otherwise a row would start
    // from what the previous one left.
    fs::remove_all(Path("tree"));
    SetUp();
    // The result is true even when nothing matches, as with "txt", which has no wildcard and so
    // equals none of the file names.
    EXPECT_TRUE(FileHelper::SafeDeleteFiles(Path("tree"), c.pattern)) << c.pattern;
    EXPECT_EQ(Names(Path("tree")), c.top) << c.pattern;
    EXPECT_EQ(Names(Path("tree/sub")), c.sub) << c.pattern;
    EXPECT_EQ(Names(Path("tree/sub/deep")), c.deep) << c.pattern;
  }
  fs::remove_all(Path("tree"));
  EXPECT_FALSE(FileHelper::SafeDeleteFiles(Path("tree"), "*"));  // no folder: false, silently
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperFolders, CopyDirKeepsTheLayoutBelowTheSource) {
  // out does not exist yet, so the copy has to create the destination and its parent.
  EXPECT_TRUE(FileHelper::SafeCopyDir(Path("tree"), Path("out/dst"), "*.txt"));
  EXPECT_EQ(Names(Path("out/dst")), (NameSet{"a.txt", "sub"}));
  EXPECT_EQ(ReadRaw(dir.File("out/dst/sub/c.txt")), "c");
  EXPECT_EQ(ReadRaw(dir.File("out/dst/sub/deep/d.txt")), "d");
  EXPECT_EQ(Names(Path("out/dst/sub")), (NameSet{"c.txt", "deep"}));  // folders come with their files only
  // A missing source gives false without a log line, as it does for deletion by pattern.
  EXPECT_FALSE(FileHelper::SafeCopyDir(Path("missing"), Path("out/x"), "*"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperFolders, CopyDirGoesOnAfterOneFileFails) {
  // With a regular file at out/sub, neither c.txt nor deep/d.txt can be placed below it, while
  // a.txt and b.log still can.
  WriteRaw(dir.File("out/sub"), "a file where a folder should be");
  // The result stays true although two of the four files fail, so a caller learns of them from the
  // log alone.
  EXPECT_TRUE(FileHelper::SafeCopyDir(Path("tree"), Path("out"), "*"));
  EXPECT_EQ(ReadRaw(dir.File("out/a.txt")), "a");
  EXPECT_EQ(ReadRaw(dir.File("out/b.log")), "b");
  Texts lines = ErrorLines();
  std::sort(lines.begin(), lines.end());  // the walk's order is the file system's
  // Builds the line expected for one file from its path relative to the source, which is repeated
  // below the destination.
  const auto line = [&](std::string_view file) {
    return "SafeCopyFile failed! formFile = " + Path("tree/") + std::string(file) + ", toFile = " + Path("out/") +
           std::string(file) + ", with err = Not a directory";
  };
  EXPECT_EQ(lines, (Texts{line("sub/c.txt"), line("sub/deep/d.txt")}));
}

TEST_F(FileHelperFolders, FilesCountCoversAllSubFoldersButNotLinks) {
  fs::create_directory_symlink(dir.File("tree/sub"), dir.File("tree/link"));
  // The four are a.txt, b.log, c.txt and d.txt. Following the link to sub would count the last two
  // again and give 6.
  EXPECT_EQ(FileHelper::GetFilesCount(Path("tree")), 4);
  EXPECT_EQ(FileHelper::GetFilesCount(Path("tree/sub/empty")), 0);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperFolders, FilesCountOfAMissingFolderLogsTheMessageAlone) {
  // Zero is also the count of an empty folder, so the logged message is what tells the two cases
  // apart.
  EXPECT_EQ(FileHelper::GetFilesCount(Path("missing")), 0);
  EXPECT_EQ(ErrorLines(), Texts{"No such file or directory"});
}

}  // namespace
