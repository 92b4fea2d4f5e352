// FileHelper reads and writes on real files: round trips, folders, read-only files, BOM, line breaks, errors.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "storage/file_helper.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

using Common::Utils::FileHelper;
using engine::LogKind;
using storagetest::ReadRaw;
using storagetest::WriteRaw;

namespace {

using Errors = std::vector<std::string>;

// Checks whole-file reads and writes by pairing each FileHelper call with a raw read or write of
// the same file, so an error shared by the reader and the writer cannot hide. File turns a name
// into a path inside the test's own temporary folder. ErrorLines returns the error messages from
// the log capture, which lets tests pin both the exact text of a failure and the absence of any
// text. Reads return an optional, so EXPECT_FALSE on a read means no value rather than empty
// content.
class FileHelperIo : public ::testing::Test {
 protected:
  std::string File(std::string_view name) const { return dir.File(name).string(); }
  Errors ErrorLines() { return capture_->Messages(LogKind::Error); }

  testsupport::TempDir dir;

 private:
  engine::ScopedLogCapture capture_;
};

TEST_F(FileHelperIo, WritesAreReadBackAsWritten) {
  // Holds a zero byte, a CR LF pair and the three bytes of a UTF-8 byte-order mark, which any text
  // handling on the way would change.
  const std::vector<uint8_t> bytes = {0x00, 0xFF, 0x0D, 0x0A, 0xEF, 0xBB, 0xBF, 0x7F};
  ASSERT_TRUE(FileHelper::SafeWriteAllBytes(File("b.bin"), bytes));
  EXPECT_EQ(FileHelper::SafeReadAllBytes(File("b.bin")), bytes);

  ASSERT_TRUE(FileHelper::SafeWriteAllText(File("t.txt"), "héllo 世界\n"));
  EXPECT_EQ(ReadRaw(File("t.txt")), "héllo 世界\n");  // UTF-8, no byte-order mark
  EXPECT_EQ(FileHelper::SafeReadAllText(File("t.txt")), "héllo 世界\n");

  ASSERT_TRUE(FileHelper::SafeWriteAllLines(File("l.txt"), {"one", "", "drei"}));
  // Every line gets a "\n", the last one included, and the empty entry becomes a bare break.
  // Reading back must not turn the final break into a fourth line.
  EXPECT_EQ(ReadRaw(File("l.txt")), "one\n\ndrei\n");
  EXPECT_EQ(FileHelper::SafeReadAllLines(File("l.txt")), (Errors{"one", "", "drei"}));

  // The new text is shorter than the old one, so a write that did not truncate would leave the old
  // tail behind.
  ASSERT_TRUE(FileHelper::SafeWriteAllText(File("t.txt"), "short"));
  EXPECT_EQ(ReadRaw(File("t.txt")), "short");  // overwritten, not appended
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperIo, WriteCreatesMissingFolders) {
  ASSERT_TRUE(FileHelper::SafeWriteAllText(File("a/b/c/t.txt"), "x"));
  EXPECT_EQ(ReadRaw(File("a/b/c/t.txt")), "x");
}

TEST_F(FileHelperIo, WriteOverReadOnlyFileResetsItsBits) {
  WriteRaw(File("ro.txt"), "old");
  // Leaves the owner with read permission alone, so an ordinary user's write fails unless the bits
  // are changed first.
  std::filesystem::permissions(File("ro.txt"), std::filesystem::perms::owner_read);
  ASSERT_TRUE(FileHelper::SafeWriteAllText(File("ro.txt"), "new"));
  EXPECT_EQ(ReadRaw(File("ro.txt")), "new");
  // Root could write anyway; the bits show the reset happened.
  EXPECT_TRUE(storagetest::OwnerCanWrite(File("ro.txt")));
}

TEST_F(FileHelperIo, MissingFileAndEmptyPathGiveNoneWithoutLog) {
  // The three paths are a missing file in an existing folder, a file whose folder is missing too,
  // and the empty path.
  for (const std::string& path : {File("missing.txt"), File("missing/deeper.txt"), std::string()}) {
    EXPECT_FALSE(FileHelper::SafeReadAllBytes(path)) << path;
    EXPECT_FALSE(FileHelper::SafeReadAllText(path)) << path;
    EXPECT_FALSE(FileHelper::SafeReadAllLines(path)) << path;
    EXPECT_FALSE(FileHelper::SafeReadAllBase64(path)) << path;
  }
  EXPECT_FALSE(FileHelper::SafeWriteAllBytes("", {1}));
  EXPECT_FALSE(FileHelper::SafeWriteAllText("", "x"));
  EXPECT_FALSE(FileHelper::SafeWriteAllLines("", {"x"}));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FileHelperIo, TextAndLinesDropALeadingByteOrderMark) {
  // The content has one mark at the start and a second between x and y, plus a CR LF break.
  WriteRaw(File("bom.txt"), "\xEF\xBB\xBFh\xC3\xA9\r\nx\xEF\xBB\xBFy");
  // Just the first three bytes go. The break stays as CR LF and the inner mark is kept, since only
  // a leading one counts.
  EXPECT_EQ(FileHelper::SafeReadAllText(File("bom.txt")), "h\xC3\xA9\r\nx\xEF\xBB\xBFy");
  EXPECT_EQ(FileHelper::SafeReadAllLines(File("bom.txt")), (Errors{"h\xC3\xA9", "x\xEF\xBB\xBFy"}));
  // The byte read must not strip anything, so the mark is still in front. value() throws if the
  // read gave none, which fails the test.
  const std::vector<uint8_t> bytes = FileHelper::SafeReadAllBytes(File("bom.txt")).value();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
}

TEST_F(FileHelperIo, LinesSplitAtEachKindOfBreak) {
  struct Case { std::string content; Errors lines; };
  // CR LF is one break, while a lone CR or LF is one each: "\r\r\n" is CR followed by CR LF and
  // gives two empty lines. Text after the last break is a line only if there is some, so "a\n"
  // gives one line and an empty file none.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\n\n", {"", ""}},
      {"\r\r\n", {"", ""}},
      {"a\r\n\r\nb\r", {"a", "", "b"}},
      {"\n\r", {"", ""}},
  };
  for (const Case& c : cases) {
    WriteRaw(File("lines.txt"), c.content);
    EXPECT_EQ(FileHelper::SafeReadAllLines(File("lines.txt")), c.lines) << testing::PrintToString(c.content);
  }
}

TEST_F(FileHelperIo, Base64OfTheFileBytes) {
  // The explicit length 4 keeps the zero byte, which would otherwise end the string. The bytes 4D
  // 61 00 encode to "TWEA" and the single FF to "/w==".
  WriteRaw(File("b.bin"), std::string("Ma\0\xFF", 4));
  EXPECT_EQ(FileHelper::SafeReadAllBase64(File("b.bin")), "TWEA/w==");
}

TEST_F(FileHelperIo, WriteUnderARegularFileLogsItsLine) {
  WriteRaw(File("plain"), "x");
  // plain is a regular file, so the folder sub cannot be created below it.
  const std::string path = File("plain/sub/t.txt");
  EXPECT_FALSE(FileHelper::SafeWriteAllBytes(path, {1}));
  EXPECT_FALSE(FileHelper::SafeWriteAllText(path, "x"));
  EXPECT_FALSE(FileHelper::SafeWriteAllLines(path, {"x"}));
  // Each method logs under its own name, in the order of the calls.
  EXPECT_EQ(ErrorLines(), (Errors{
      "SafeWriteAllBytes failed! path = " + path + " with err = Not a directory",
      "SafeWriteAllText failed! path = " + path + " with err = Not a directory",
      "SafeWriteAllLines failed! path = " + path + " with err = Not a directory",
  }));
  // The failed writes must not have replaced the file that stood in the way.
  EXPECT_EQ(ReadRaw(File("plain")), "x");
}

TEST_F(FileHelperIo, WriteOntoAFolderLogsItsLine) {
  std::filesystem::create_directory(File("folder"));
  EXPECT_FALSE(FileHelper::SafeWriteAllText(File("folder"), "x"));
  EXPECT_EQ(ErrorLines(), (Errors{"SafeWriteAllText failed! path = " + File("folder") + " with err = Is a directory"}));
}

TEST_F(FileHelperIo, ReadingAFolderIsALoggedFailure) {
  const std::string path = dir.path().string();
  EXPECT_FALSE(FileHelper::SafeReadAllBytes(path));
  EXPECT_FALSE(FileHelper::SafeReadAllText(path));
  EXPECT_FALSE(FileHelper::SafeReadAllLines(path));
  // Unlike a missing file, a folder exists but cannot be read, so it counts as an error and is
  // logged.
  EXPECT_EQ(ErrorLines(), (Errors{
      "SafeReadAllBytes failed! path = " + path + " with err = Is a directory",
      "SafeReadAllText failed! path = " + path + " with err = Is a directory",
      "SafeReadAllLines failed! path = " + path + " with err = Is a directory",
  }));
}

TEST_F(FileHelperIo, WriteThatStopsPartWayIsALoggedFailure) {
  const std::vector<uint8_t> big(10000, 'x');
  {
    // The 10000 bytes pass the limit of 4096, so the write fails after it has begun. The inner
    // block keeps the limit's lifetime to this one call.
    storagetest::FileSizeLimit limit(4096);
    EXPECT_FALSE(FileHelper::SafeWriteAllBytes(File("big.bin"), big));
  }
  EXPECT_EQ(ErrorLines(), (Errors{"SafeWriteAllBytes failed! path = " + File("big.bin") + " with err = File too large"}));
}

}  // namespace
