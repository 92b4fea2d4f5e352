// Recovering from a broken download across processes: a client killed in the middle of a bundle
// finishes on its next start with a download cache holding only whole, correctly recorded files.
// (A bundle server failing once, its pop-up and retry, is tested in one process by the launcher
// tests' Retry suite.)
#include <signal.h>

#include <map>
#include <set>

#include <rapidjson/document.h>

#include "engine/content/integrity.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using E2ERecovery = E2ETest;

// The bundles of a catalog file: file name in the download cache ("art/<hash>.bundle") → CRC-32.
std::map<std::string, std::uint32_t> CatalogBundles(const fs::path& catalog) {
  std::map<std::string, std::uint32_t> bundles;
  rapidjson::Document doc;
  const std::string text = ReadText(catalog);
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("entries")) return bundles;
  for (const auto& entry : doc["entries"].GetArray()) {
    if (!entry.HasMember("bundle")) continue;
    const auto& options = entry["bundle"];
    std::string name = options["bundleName"].GetString();
    name = name.substr(0, name.rfind('.'));
    bundles[name + "/" + options["hash"].GetString() + ".bundle"] = options["crc"].GetUint();
  }
  return bundles;
}

// Every file the download manager's record vouches for, each with the CRC-32 recorded for it; a
// test failure when the record does not parse. An item whose last transfer did not end (m_IsDone
// false: the client was killed while it ran) vouches for no file, as the download manager reads it.
std::map<std::string, std::uint32_t> RecordedFiles(const fs::path& record) {
  std::map<std::string, std::uint32_t> files;
  rapidjson::Document doc;
  const std::string text = ReadText(record);
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("values") || !doc["values"].IsArray()) {
    ADD_FAILURE() << record << " does not parse:\n" << text;
    return files;
  }
  for (const auto& item : doc["values"].GetArray()) {
    if (!item["m_IsDone"].GetBool()) continue;
    std::string folder = item["m_Key"].GetString();
    folder = folder.substr(0, folder.rfind('.'));
    const auto& hashes = item["m_CachedHash"].GetArray();
    const auto& crcs = item["m_CachedCrc"].GetArray();
    EXPECT_EQ(hashes.Size(), crcs.Size()) << folder;
    for (rapidjson::SizeType i = 0; i < hashes.Size() && i < crcs.Size(); ++i) {
      files[folder + "/" + hashes[i].GetString() + ".bundle"] = crcs[i].GetUint();
    }
  }
  return files;
}

bool HasPartialFile(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".tmp" && entry.file_size(ec) > 0) return true;
  }
  return false;
}

// Each file the record lists is in the cache, whole: its CRC-32 is the recorded one.
void ExpectRecordedFilesWhole(const fs::path& cache) {
  for (const auto& [name, crc] : RecordedFiles(cache / "CachedFiles.txt")) {
    EXPECT_EQ(engine::Crc32OfFile(cache / name), std::optional<std::uint32_t>(crc)) << name << " is recorded but not whole";
  }
}

TEST_F(E2ERecovery, AClientKilledMidBundleFinishesOnTheNextStartWithOnlyWholeFilesInTheCache) {
  Serve({.rate = 200000});  // the 300 000-byte art takes 1.5 s
  {
    std::unique_ptr<ChildProcess> client = StartClient(dir_.File("killed.log"));
    ASSERT_TRUE(WaitUntil([&] { return HasPartialFile(CacheFolder() / "art"); }, 20s))
        << "the art bundle never started arriving\n" << ReadText(dir_.File("killed.log"));
    client->Signal(SIGKILL);
    ASSERT_TRUE(client->Wait(10s));
  }
  EXPECT_TRUE(WaitUntil([&] {
    for (const Answer& answer : ContentAnswers()) {
      if (answer.target == "/art.bundle" && !answer.whole) return true;
    }
    return false;
  }, 10s)) << "the server never saw the art bundle cut short";
  if (fs::exists(CacheFolder() / "CachedFiles.txt")) {
    SCOPED_TRACE("the record the killed client left");
    ExpectRecordedFilesWhole(CacheFolder());
  }

  Serve();  // the next start finds the server at full speed
  ClientRun again = Run();
  EXPECT_TRUE(again.Has("Main.Init")) << again.Text();

  // The remote bundles of the catalog, as the download manager names its files.
  std::map<std::string, std::uint32_t> remote;
  for (const auto& [name, crc] : CatalogBundles(server_ / "catalog_1.0.0.json")) {
    if (name.rfind("art/", 0) == 0 || name.rfind("scripts/", 0) == 0) remote[name] = crc;
  }
  ASSERT_EQ(remote.size(), 2u);
  const std::set<std::string> launcherFiles = {"CachedFiles.txt", "catalog_1.0.0.json", "catalog_1.0.0.hash", "version.txt"};
  std::map<std::string, std::uint32_t> cached;
  for (const auto& entry : fs::recursive_directory_iterator(CacheFolder())) {
    const std::string name = fs::relative(entry.path(), CacheFolder()).generic_string();
    if (entry.is_regular_file() && !launcherFiles.contains(name)) cached[name] = engine::Crc32OfFile(entry.path()).value_or(0);
  }
  EXPECT_EQ(cached, remote) << "the cache holds the remote bundles, whole, and nothing else";
  EXPECT_EQ(RecordedFiles(CacheFolder() / "CachedFiles.txt"), remote);
}

}  // namespace
}  // namespace e2e
