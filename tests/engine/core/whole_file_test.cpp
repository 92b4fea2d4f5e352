// Whole-file reads, atomic replacement and byte-order-mark stripping on real files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/atomic_write.h"
#include "engine/core/byte_order_mark.h"
#include "engine/core/whole_file.h"
#include "tests/support/temp_dir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// What a read gives back, the bytes or none, for comparing in one line.
std::optional<std::vector<std::uint8_t>> Read(const fs::path& path) { return engine::ReadWholeFile(path); }

TEST(WholeFile, ReadsWhatWasWrittenAndFailsForWhatIsNoFile) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("a.bin"), std::ios::binary) << std::string("x\0y", 3);
  EXPECT_EQ(Read(dir.File("a.bin")), Bytes(std::string("x\0y", 3)));

  std::vector<std::uint8_t> bytes = {1};
  EXPECT_EQ(engine::ReadWholeFile(dir.File("missing"), bytes), std::errc::no_such_file_or_directory);
  EXPECT_TRUE(bytes.empty());

  // The code says what the caller can do about it; the reason is the system's wording.
  engine::Result<std::vector<std::uint8_t>> missing = engine::ReadWholeFile(dir.File("missing"));
  EXPECT_EQ(missing.code(), engine::StatusCode::not_found);
  EXPECT_EQ(missing.message(), std::make_error_code(std::errc::no_such_file_or_directory).message());
  EXPECT_EQ(engine::ReadWholeText(dir.path()).code(), engine::StatusCode::io_error) << "a folder is no file";
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  const fs::path target = dir.File("record.txt");
  std::ofstream(target) << "old";
  ASSERT_FALSE(engine::ReplaceFileAtomically(target, Bytes("new content")));
  EXPECT_EQ(Read(target), Bytes("new content"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, AFailureNamesTheFileItConcernsAndKeepsTheOldContent) {
  testsupport::TempDir dir;
  fs::path failed;
  EXPECT_EQ(engine::ReplaceFileAtomically(dir.File("no/such/folder/x"), Bytes("x"), &failed),
            std::errc::no_such_file_or_directory);
  EXPECT_EQ(failed.parent_path(), dir.File("no/such/folder")) << "the temporary file could not be created";

  // A folder in the target's place: the rename fails, the folder stays and the temporary file goes.
  fs::create_directory(dir.File("taken"));
  std::ofstream(dir.File("taken/inside")) << "kept";
  EXPECT_TRUE(engine::ReplaceFileAtomically(dir.File("taken"), Bytes("x"), &failed));
  EXPECT_EQ(failed, dir.File("taken"));
  EXPECT_EQ(Read(dir.File("taken/inside")), Bytes("kept"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ByteOrderMark, OnlyACompleteLeadingMarkIsDropped) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\xEF\xBB\xBFtext", "text"},
      {"\xEF\xBB\xBF", ""},
      {"text", "text"},
      {"", ""},
      {"\xEF\xBBtext", "\xEF\xBBtext"},
      {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::TextWithoutByteOrderMark(std::string_view(c.in)), c.out) << c.in;
    EXPECT_EQ(engine::TextWithoutByteOrderMark(Bytes(c.in)), c.out) << c.in;
  }
}

}  // namespace
}  // namespace enginetest
