// A bundle file's CRC is checked once per version of the file: opening it again unchanged reads no
// CRC, a replaced or rewritten file is checked again, a file that failed is never taken as good.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/asset_bundle.h"
#include "engine/content/integrity.h"
#include "tests/engine/content/memory_zip.h"
#include "tests/support/temp_dir.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using engine::StatusCode;

std::vector<std::uint8_t> Zip(std::string_view text) { return MemoryZip({{"a.txt", text}}); }

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites the file's bytes where they are (same inode, same size).
void Rewrite(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::fstream(path, std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The same archive with one byte of the entry's data changed: the archive still opens (only the
// entry read would see the damage), but the file's CRC differs.
std::vector<std::uint8_t> Damaged(std::vector<std::uint8_t> zip) {
  zip[30 + 5 + 1] ^= 0xff;  // past the local header and the name "a.txt"
  return zip;
}

class BundleFileCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(path_, good_);
    Age();
  }
  // Bundles of a package are older than the run; a file modified moments ago is never remembered.
  void Age() { fs::last_write_time(path_, fs::last_write_time(path_) - std::chrono::hours(1)); }
  engine::Result<std::shared_ptr<engine::AssetBundle>> Open(std::uint32_t crc) {
    return engine::AssetBundle::LoadFromFile(path_, crc, engine::ZipArchive::OpenCheck::Directory);
  }
  std::string Mismatch(std::uint32_t expected, const std::vector<std::uint8_t>& actual) const {
    return "CRC mismatch for bundle ui.bundle: expected " + engine::Crc32Hex(expected) + ", got " + engine::Crc32Hex(engine::Crc32(actual));
  }

  testsupport::TempDir dir_;
  const fs::path path_ = dir_.File("ui.bundle");
  const std::vector<std::uint8_t> good_ = Zip("hello, archive");
  const std::uint32_t crc_ = engine::Crc32(good_);
};

TEST_F(BundleFileCheck, AnUnchangedFileIsReadForItsCrcOnce) {
  ASSERT_TRUE(Open(crc_)) << Open(crc_).message();
  // New bytes under the same identity (inode, size and time stamp kept): a second open that read
  // the CRC again would refuse them.
  const fs::file_time_type stamp = fs::last_write_time(path_);
  Rewrite(path_, Damaged(good_));
  fs::last_write_time(path_, stamp);
  EXPECT_TRUE(Open(crc_)) << "the check of the first open was not remembered";
  // Another expected CRC (a new catalog) is checked, and fails against the file as it is now.
  EXPECT_EQ(Open(crc_ ^ 1).message(), Mismatch(crc_ ^ 1, Damaged(good_)));
}

TEST_F(BundleFileCheck, AChangedFileIsCheckedAgain) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&, const std::vector<std::uint8_t>&)> change;
  };
  const Case cases[] = {
      // Only the inode tells the new file from the old: it gets the old one's time stamp.
      {"replaced by a new file", [](const fs::path& path, const auto& bytes) {
         const fs::path fresh = path.string() + ".new";
         Write(fresh, bytes);
         fs::last_write_time(fresh, fs::last_write_time(path));
         fs::rename(fresh, path);
       }},
      // Only the time stamp tells the versions apart.
      {"rewritten in place", Rewrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(path_, good_);
    Age();
    ASSERT_TRUE(Open(crc_));
    const std::vector<std::uint8_t> other = Zip("HELLO, ARCHIVE");
    ASSERT_EQ(other.size(), good_.size());
    c.change(path_, other);
    const auto reopened = Open(crc_);
    EXPECT_EQ(reopened.code(), StatusCode::integrity_mismatch);
    EXPECT_EQ(reopened.message(), Mismatch(crc_, other));
  }
}

TEST_F(BundleFileCheck, AFailedFileIsNeverRememberedAsGood) {
  Write(path_, Damaged(good_));
  Age();
  for (int open = 0; open < 2; ++open) EXPECT_EQ(Open(crc_).code(), StatusCode::integrity_mismatch) << "open " << open;
}

TEST_F(BundleFileCheck, AFileModifiedMomentsAgoIsCheckedAtEveryOpen) {
  // Written just now: a rewrite within the file system's time-stamp granularity could keep the
  // identity, so the check is not remembered.
  Write(path_, good_);
  const fs::file_time_type stamp = fs::last_write_time(path_);
  ASSERT_TRUE(Open(crc_));
  Rewrite(path_, Damaged(good_));
  fs::last_write_time(path_, stamp);
  EXPECT_EQ(Open(crc_).code(), StatusCode::integrity_mismatch);
}

}  // namespace
}  // namespace contenttest
