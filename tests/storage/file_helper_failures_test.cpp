// FileHelper operations that the file system refuses: each reports failure by its result and one
// error line naming the path, and none of them throws.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "storage/atomic_file.h"
#include "storage/file_helper.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

using Common::Utils::AtomicFile;
using Common::Utils::FileHelper;
using engine::LogKind;
using storagetest::ReadRaw;
using storagetest::WriteRaw;

namespace {

using Texts = std::vector<std::string>;

// While alive, the folder is immutable: nothing in it can be created, deleted or renamed, even by
// root (for whom permission bits stop nothing). Not every file system has the flag.
class ImmutableFolder {
 public:
  // O_DIRECTORY makes the open fail for anything but a folder. The descriptor stays open for the
  // object's whole life, since setting and clearing the flag both go through it.
  explicit ImmutableFolder(const std::filesystem::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    applied_ = fd_ >= 0 && SetFlag(true);
  }
  // The flag has to be cleared while the descriptor is still open. If it stayed set, the temporary
  // folder's contents could not be deleted afterwards. It is cleared only if this object managed
  // to set it.
  ~ImmutableFolder() {
    if (applied_) SetFlag(false);
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would clear the flag while the other object still relies on it, and would close the
  // same descriptor twice.
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  bool applied() const { return applied_; }

 private:
  // The current flags are read first and only the immutable bit is changed, so the folder's other
  // attributes survive. False means that the file system lacks the flag or that the process may
  // not change it.
  bool SetFlag(bool on) {
    int flags = 0;
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }

  int fd_;
  bool applied_ = false;
};

// `run` is a std::function because the operations are lambdas that capture the test's local paths
// by reference. The cases must therefore be run before those locals go out of scope.
struct Case {
  const char* what;
  std::function<bool()> run;
  bool result;       // what the operation gives (some walks go on after one file fails)
  std::string line;  // the one error line
};

class FileHelperFailures : public ::testing::Test {
 protected:
  // ro/keep.txt, src.txt, one/only.txt, and the regular file "plain".
  void SetUp() override {
    // These files are made while every folder is still writable; a test sets the immutable flag
    // only afterwards, in its own body.
    WriteRaw(dir.File("ro/keep.txt"), "keep");
    WriteRaw(dir.File("src.txt"), "src");
    WriteRaw(dir.File("one/only.txt"), "only");
    WriteRaw(dir.File("plain"), "plain");
  }
  std::string Path(std::string_view name) const { return dir.File(name).string(); }

  // Runs one case with a log capture of its own, so that lines from earlier cases cannot mix in.
  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    engine::ScopedLogCapture capture;
    // Starting from the opposite of the expected value means that a run that throws, and so never
    // assigns a result, fails the comparison too.
    bool result = !c.result;
    EXPECT_NO_THROW(result = c.run());
    EXPECT_EQ(result, c.result);
    // The whole list is compared, so a second error line fails the case just as a missing or
    // different one does.
    EXPECT_EQ(capture->Messages(LogKind::Error), Texts{c.line});
  }

  testsupport::TempDir dir;
};

TEST_F(FileHelperFailures, InAReadOnlyFolder) {
  // The guard lives until the end of the test body, so it covers all cases and the checks after
  // them. It is destroyed before the fixture's folder is.
  ImmutableFolder readOnly(dir.File("ro"));
  // Without the flag the operations would succeed for root, and every expectation below would be
  // wrong, so the test is skipped instead of failed.
  if (!readOnly.applied()) GTEST_SKIP() << "the file system here cannot make a folder read-only for root";
  const std::string ro = Path("ro"), keep = Path("ro/keep.txt"), src = Path("src.txt"), one = Path("one");
  // An immutable folder gives EPERM, whose text is this one; missing permission bits would give
  // EACCES, "Permission denied".
  const std::string denied = "Operation not permitted";
  // Each case must leave the files as they were, since the later ones use the same paths. The
  // expected lines follow each method's own wording, " with err = " in some and " with err: " in
  // others. SafeDeleteFiles and SafeCopyDir return true, and their line comes from the operation
  // on the single file.
  const Case cases[] = {
      {"CheckFileDir", [&] { return FileHelper::CheckFileDir(Path("ro/new/x.txt")); }, false,
       "CheckFileDir failed! path = " + Path("ro/new/x.txt") + " with err = " + denied},
      {"SafeWriteAllBytes", [&] { return FileHelper::SafeWriteAllBytes(Path("ro/new.bin"), {1}); }, false,
       "SafeWriteAllBytes failed! path = " + Path("ro/new.bin") + " with err = " + denied},
      {"SafeWriteAllLines", [&] { return FileHelper::SafeWriteAllLines(Path("ro/new.txt"), {"a"}); }, false,
       "SafeWriteAllLines failed! path = " + Path("ro/new.txt") + " with err = " + denied},
      {"SafeWriteAllText", [&] { return FileHelper::SafeWriteAllText(Path("ro/new.txt"), "a"); }, false,
       "SafeWriteAllText failed! path = " + Path("ro/new.txt") + " with err = " + denied},
      {"AtomicFile.WriteAllText", [&] { return AtomicFile::WriteAllText(keep, "new"); }, false,
       "AtomicFile.WriteAllText failed! path = " + keep + " with err = " + denied},
      {"SafeClearDir", [&] { return FileHelper::SafeClearDir(ro); }, false,
       "SafeClearDir failed! path = " + ro + " with err = " + denied},
      {"SafeDeleteDir", [&] { return FileHelper::SafeDeleteDir(ro); }, false,
       "SafeDeleteDir failed! path = " + ro + " with err: " + denied},
      {"DeleteDirectory", [&] { return FileHelper::DeleteDirectory(ro); }, false,
       "DeleteDirectory failed! path = " + ro + " with err = " + denied},
      {"SafeDeleteFile", [&] { return FileHelper::SafeDeleteFile(keep); }, false,
       "SafeDeleteFile failed! path = " + keep + " with err: " + denied},
      // The walk goes on past a file it cannot delete; that file's own delete logs it.
      {"SafeDeleteFiles", [&] { return FileHelper::SafeDeleteFiles(ro, "*.txt"); }, true,
       "SafeDeleteFile failed! path = " + keep + " with err: " + denied},
      {"SafeRenameFile out of it", [&] { return FileHelper::SafeRenameFile(keep, Path("moved.txt")); }, false,
       "SafeRenameFile failed! path = " + keep + " with err: " + denied},
      {"SafeRenameFile into it", [&] { return FileHelper::SafeRenameFile(src, Path("ro/src.txt")); }, false,
       "SafeRenameFile failed! path = " + src + " with err: " + denied},
      {"SafeCopyFile", [&] { return FileHelper::SafeCopyFile(src, Path("ro/src.txt")); }, false,
       "SafeCopyFile failed! formFile = " + src + ", toFile = " + Path("ro/src.txt") + ", with err = " + denied},
      {"SafeCopyDir", [&] { return FileHelper::SafeCopyDir(one, ro, "*"); }, true,
       "SafeCopyFile failed! formFile = " + Path("one/only.txt") + ", toFile = " + Path("ro/only.txt") + ", with err = " + denied},
  };
  for (const Case& c : cases) Check(c);
  // Looking at the names shows that nothing was created in the folder, neither a target nor a
  // temporary file from AtomicFile.
  EXPECT_EQ(storagetest::Names(dir.File("ro")), std::set<std::string>{"keep.txt"});
  EXPECT_EQ(ReadRaw(dir.File("ro/keep.txt")), "keep");
  // The source must survive both the refused rename and the refused copy.
  EXPECT_EQ(ReadRaw(dir.File("src.txt")), "src");
}

// A path below a regular file fails with "Not a directory" on every file system, as root too.
TEST_F(FileHelperFailures, BelowARegularFile) {
  // "plain" is a regular file, so a path that goes through it as if it were a folder cannot be
  // resolved. No flag or special right is needed, so this test has no reason to skip.
  const std::string src = Path("src.txt"), below = Path("plain/x");
  const std::string notDir = "Not a directory";
  // SafeCopyDir again returns true: the one file it finds fails to copy, and the error names that
  // file's target, plain/x/only.txt, instead of the folder.
  const Case cases[] = {
      {"CheckFileDir", [&] { return FileHelper::CheckFileDir(below + "/y.txt"); }, false,
       "CheckFileDir failed! path = " + below + "/y.txt with err = " + notDir},
      {"AtomicFile.WriteAllBytes", [&] { return AtomicFile::WriteAllBytes(below, {1}); }, false,
       "AtomicFile.WriteAllBytes failed! path = " + below + " with err = " + notDir},
      {"DeleteDirectory", [&] { return FileHelper::DeleteDirectory(below); }, false,
       "DeleteDirectory failed! path = " + below + " with err = " + notDir},
      {"SafeRenameFile", [&] { return FileHelper::SafeRenameFile(src, below); }, false,
       "SafeRenameFile failed! path = " + src + " with err: " + notDir},
      {"SafeCopyDir", [&] { return FileHelper::SafeCopyDir(Path("one"), below, "*"); }, true,
       "SafeCopyFile failed! formFile = " + Path("one/only.txt") + ", toFile = " + below + "/only.txt, with err = " + notDir},
  };
  for (const Case& c : cases) Check(c);
  // The file in the way must keep its content: an operation may not replace it with a folder to
  // make the path work.
  EXPECT_EQ(ReadRaw(dir.File("plain")), "plain");
  EXPECT_EQ(ReadRaw(dir.File("src.txt")), "src");
}

}  // namespace
