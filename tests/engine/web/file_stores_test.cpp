// Downloaded files written on worker threads: the write lands, its status comes back in a later frame.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/web/file_stores.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::FileStores;

// Checks that FileStores writes files in the background and reports each result through a callback
// in a later frame. StoreAndWait() makes one write look synchronous by stepping frames until the
// status arrives; the last test queues many writes at once and waits for the pending count to
// reach zero.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FileStoresTest : public testsupport::EngineTest {
 protected:
  // Stores `text` at `path` and steps until its status arrives.
  engine::Status StoreAndWait(const std::filesystem::path& path, const std::string& text) {
    // Empty until the callback runs, which separates "not delivered yet" from a delivered failure.
    std::optional<engine::Status> status;
    FileStores::Instance().Store(path, Bytes(text), [&](const engine::Status& s) { status = s; });
    EXPECT_FALSE(status) << "the status arrived inside Store";
    EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
    // If the wait gives up, callers get a failing status instead of reading an empty optional.
    return status.value_or(engine::Status(engine::StatusCode::io_error, "never delivered"));
  }

  testsupport::TempDir dir_;
};

TEST_F(FileStoresTest, WritesTheFileMakingItsFolderAndReplacingAnOldOne) {
  const std::filesystem::path path = dir_.File("a/b/file.bundle");
  EXPECT_TRUE(StoreAndWait(path, "first").ok());
  EXPECT_EQ(ReadFile(path), "first");
  // The second write goes to the same path, so it must replace the existing content and cope with
  // a folder that is already there.
  EXPECT_TRUE(StoreAndWait(path, "second").ok());
  EXPECT_EQ(ReadFile(path), "second");
  // Only the file: no temporary one is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
  EXPECT_EQ(FileStores::Instance().pending(), 0u);
}

TEST_F(FileStoresTest, AWriteThatCannotBeMadeSaysWhereAndWhy) {
  // With a regular file in the folder's place, the write fails with the system's "Not a directory"
  // error.
  std::ofstream(dir_.File("blocked")) << "a file, not a folder";
  const engine::Status status = StoreAndWait(dir_.File("blocked/file.bundle"), "x");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("blocked"), std::string::npos) << status.message();
  EXPECT_NE(status.message().find("Not a directory"), std::string::npos) << status.message();
}

TEST_F(FileStoresTest, ManyWritesEachEndOnce) {
  // Success adds 1 and failure adds 100, so a final 1 means exactly one successful callback. A
  // missing callback leaves 0, a repeated success gives 2 and a single failure gives 100.
  std::vector<int> ended(40, 0);
  for (int i = 0; i < 40; ++i) {
    FileStores::Instance().Store(dir_.File("f" + std::to_string(i)), Bytes(std::to_string(i)),
                                 [&ended, i](const engine::Status& s) { ended[i] += s.ok() ? 1 : 100; });
  }
  ASSERT_TRUE(StepUntil([&] { return FileStores::Instance().pending() == 0; }));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(ended[i], 1) << i;
    EXPECT_EQ(ReadFile(dir_.File("f" + std::to_string(i))), std::to_string(i));
  }
}

}  // namespace
