// The engine's failure codes on real bytes and files: what a caller can tell apart without reading
// the reason text.
#include <fcntl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/asset_bundle.h"
#include "engine/content/content_paths.h"
#include "engine/content/integrity.h"
#include "engine/content/material.h"
#include "engine/content/object_template.h"
#include "engine/content/package_files.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/zip_archive.h"
#include "engine/core/posix_file.h"
#include "engine/core/status.h"
#include "tests/engine/content/memory_zip.h"
#include "tests/support/temp_dir.h"

namespace contenttest {
namespace {

using engine::StatusCode;

// The view's length sets the size, so no terminating zero is added: Bytes("x") is one byte.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Builds the archive anew on each call, so a test may cut its copy short without touching
// another's.
std::vector<std::uint8_t> OneEntryZip() { return MemoryZip({{"a.txt", "hello, archive"}}); }

TEST(FailureCodes, ABrokenArchiveIsInvalidDataAndAMissingEntryNotFound) {
  // A zip reader finds the entries through the directory at the tail. Cutting the second half
  // takes that tail away, so opening must fail before any entry is asked for.
  std::vector<std::uint8_t> truncated = OneEntryZip();
  truncated.resize(truncated.size() / 2);
  engine::Result<std::unique_ptr<engine::ZipArchive>> broken = engine::ZipArchive::Open(truncated);
  EXPECT_EQ(broken.code(), StatusCode::invalid_data);
  // rfind with position 0 can match only at the very start, so this pins the prefix and leaves the
  // detail after it free.
  EXPECT_EQ(broken.message().rfind("not a zip archive: ", 0), 0u) << broken.message();

  engine::Result<std::unique_ptr<engine::ZipArchive>> archive = engine::ZipArchive::Open(OneEntryZip());
  ASSERT_TRUE(archive) << archive.message();
  // The comparison goes through an optional, so the test never dereferences the Result of the read
  // itself.
  EXPECT_EQ(std::optional<std::vector<std::uint8_t>>((*archive)->Read("a.txt")), Bytes("hello, archive"));
  engine::Result<std::vector<std::uint8_t>> absent = (*archive)->Read("b.txt");
  EXPECT_EQ(absent.code(), StatusCode::not_found);
  EXPECT_EQ(absent.message(), "no entry b.txt");
}

TEST(FailureCodes, ABundleWithTheWrongCrcIsAnIntegrityMismatch) {
  const std::vector<std::uint8_t> zip = OneEntryZip();
  // The checksum covers the archive's bytes as a whole, not the unpacked content of an entry.
  const std::uint32_t crc = engine::Crc32(zip);
  EXPECT_TRUE(engine::CheckBundleCrc(zip, crc, "ui.bundle").ok());
  EXPECT_TRUE(engine::CheckBundleCrc(zip, 0, "ui.bundle").ok()) << "0 is no check";

  // Flipping the lowest bit gives a value that is sure to differ from the real one. The result
  // would be 0, which switches the check off, only for a real CRC of 1.
  const engine::Status mismatch = engine::CheckBundleCrc(zip, crc ^ 1, "ui.bundle");
  EXPECT_EQ(mismatch.code(), StatusCode::integrity_mismatch);
  // The wanted value comes first and the computed one second. Both go through Crc32Hex, so the
  // test does not fix how the digits are written.
  const std::string expected = "CRC mismatch for bundle ui.bundle: expected " + engine::Crc32Hex(crc ^ 1) + ", got " +
                               engine::Crc32Hex(crc);
  EXPECT_EQ(mismatch.message(), expected);
  // The bundle loader reports the same code and the reason the logs have always shown.
  const auto bundle = engine::AssetBundle::LoadFromMemory(zip, crc ^ 1, "ui.bundle");
  EXPECT_EQ(bundle.code(), StatusCode::integrity_mismatch);
  EXPECT_EQ(bundle.message(), expected);
}

TEST(FailureCodes, PathsThatLeaveTheirFolderAreRefusedAndAMissingFileNotFound) {
  testsupport::TempDir dir;
  // The package root is a subfolder and secret.txt its sibling, so "../secret.txt" names a file
  // that exists. A refusal then comes from the path and cannot be mistaken for a missing file.
  std::filesystem::create_directory(dir.File("pkg"));
  std::ofstream(dir.File("pkg/in.txt")) << "inside";
  std::ofstream(dir.File("secret.txt")) << "outside";
  engine::PackageFiles files;
  files.SetRoot(dir.File("pkg"));
  // The file is already on disk and the root is set, yet the read reports not_found: SetRoot alone
  // opens nothing.
  EXPECT_EQ(files.ReadText("in.txt").code(), StatusCode::not_found) << "nothing is read before Initialize";
  files.Initialize();

  EXPECT_EQ(std::optional<std::string>(files.ReadText("in.txt")), "inside");
  EXPECT_EQ(files.ReadText("../secret.txt").code(), StatusCode::refused_path);
  EXPECT_EQ(files.ReadText("absent.txt").code(), StatusCode::not_found);

  // Content addresses are confined after links are resolved: a link out of the package is refused too.
  std::filesystem::create_symlink(dir.File("secret.txt"), dir.File("pkg/link.txt"));
  // The package folder serves both as the base for relative addresses and as the single allowed
  // root.
  const std::vector<std::filesystem::path> roots = {dir.File("pkg")};
  // The expected path is made canonical too, because the temporary folder may itself lie behind a
  // link and the confined path comes back resolved.
  EXPECT_EQ(std::optional<std::filesystem::path>(engine::ConfineContentPath("in.txt", dir.File("pkg"), roots)),
            std::filesystem::weakly_canonical(dir.File("pkg/in.txt")));
  // link.txt holds no "..", so only resolving the link shows that it leads outside. The other two
  // climb out by "..", one plain and one behind a file scheme.
  for (const char* address : {"link.txt", "../secret.txt", "file://../secret.txt"}) {
    EXPECT_EQ(engine::ConfineContentPath(address, dir.File("pkg"), roots).code(), StatusCode::refused_path) << address;
  }
}

TEST(FailureCodes, AFullDeviceIsStorageFull) {
  std::error_code ec;
  // On Linux every write to /dev/full fails with ENOSPC, which gives a real full-device error
  // without filling a disk.
  engine::posix::Fd full = engine::posix::Open("/dev/full", O_WRONLY, ec);
  if (ec) GTEST_SKIP() << "no /dev/full here: " << ec.message();
  // ec is used again here, now for the write. One byte is enough to make the device report that it
  // is full.
  ec = engine::posix::WriteFd(full.get(), Bytes("x"));
  ASSERT_TRUE(ec) << "a write to /dev/full succeeded";
  // The code is derived from the system error, while the message is the text handed in, unchanged.
  const engine::Status status = engine::Status::FromError(ec, ec.message());
  EXPECT_EQ(status.code(), StatusCode::storage_full);
  EXPECT_EQ(status.message(), ec.message());
}

TEST(FailureCodes, MalformedContentTextIsInvalidDataWithItsReason) {
  // A 4x4 picture for the atlas cases, so only the atlas text itself can be wrong.
  auto texture = std::make_shared<engine::Texture>(engine::RgbaImage{4, 4, std::vector<std::uint8_t>(4 * 4 * 4)});
  // Knows the single key "pic" and answers null for others without filling in the reason. That is
  // why the missing texture case ends in the plain "not found".
  const engine::SpriteAtlas::TextureSource textures = [&](const std::string& key, std::string*) -> std::shared_ptr<const engine::Texture> {
    return key == "pic" ? texture : nullptr;
  };
  using Parse = std::function<engine::Status(const std::string&)>;
  // The four parsers return different value types. Keeping just the status gives them one
  // signature, so one table can drive them all.
  const Parse tpl = [](const std::string& text) { return engine::ObjectTemplate::Parse(text).status(); };
  const Parse material = [](const std::string& text) { return engine::Material::Parse(text).status(); };
  const Parse atlas = [&](const std::string& text) { return engine::SpriteAtlas::Parse(text, textures).status(); };
  const Parse settings = [](const std::string& text) { return engine::RuntimeSettings::Parse(text).status(); };
  // The parse member refers to one of the functions above, which outlive the table. Offsets count
  // characters from 0: the cut template has 9, so its error lies at 9, the end of the text. The
  // sprite [2, 2, 4, 4] would reach 2 + 4 = 6 in a picture 4 wide.
  const struct {
    const char* what;
    const Parse& parse;
    std::string text;
    std::string reason;
  } cases[] = {
      {"template, cut short", tpl, "{\"name\": ", "bad JSON at offset 9: Invalid value."},
      {"template, not an object", tpl, "[1]", "the template is not a JSON object"},
      {"material, cut short", material, "{", "material: bad JSON at offset 1: Missing a name for object member."},
      {"material, a vector of texts", material, R"({"properties": {"_Color": ["red"]}})", "property _Color: a vector holds numbers only"},
      {"atlas, no texture", atlas, R"({"sprites": {}})", "a sprite atlas needs \"texture\", the key of its picture"},
      {"atlas, a missing texture", atlas, R"({"texture": "other"})", "texture other of the atlas: not found"},
      {"atlas, a sprite off the picture", atlas, R"({"texture": "pic", "sprites": {"a": [2, 2, 4, 4]}})",
       "sprite 'a' lies outside the 4x4 texture"},
      {"settings, cut short", settings, "[", "runtime settings: bad JSON at offset 1: Invalid value."},
      {"settings, a catalog without an id", settings, R"({"catalogs": [{"internalId": "x", "provider": "p"}]})",
       "catalog 0 needs the texts \"id\", \"internalId\" and \"provider\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Status status = c.parse(c.text);
    EXPECT_EQ(status.code(), StatusCode::invalid_data);
    // The whole message is compared, so rewording a parser's reason means changing the table as
    // well.
    EXPECT_EQ(status.message(), c.reason);
  }
}

// A Result made from an ok Status (a caller's mistake) still reads as a failure with a reason, never
// as neither a value nor a failure.
TEST(StatusResult, AResultFromAnOkStatusIsAFailureWithAReason) {
  // An ok Status carries no value for the int, so the Result has to turn it into a failure of its
  // own.
  const engine::Result<int> result{engine::Status()};
  EXPECT_FALSE(result);
  EXPECT_EQ(result.code(), StatusCode::io_error);
  EXPECT_FALSE(result.message().empty());
  // status() must return the replaced failure, not the ok Status passed in, or a caller passing it
  // on would report success.
  EXPECT_FALSE(result.status().ok());
}

}  // namespace
}  // namespace contenttest
