/*
 * Runs a client against a broken server or data folder, kills it once its log shows an awaited
 * text, and then checks what it left on disk. A second, ordinary run over the same data folder
 * must reach "Main.Init" and pass the disk check again. That check compares cached files with the
 * catalog and hash in server_, so the server folder must still hold the good content while a fault
 * is on.
 */
#include "tests/e2e/fault_runs.h"

#include <signal.h>

#include <cstdint>
#include <set>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/content/integrity.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// The CRC-32 of every bundle a catalog names.
std::set<std::uint32_t> CatalogCrcs(const fs::path& catalog) {
  std::set<std::uint32_t> crcs;
  rapidjson::Document doc;
  const std::string text = ReadText(catalog);
  doc.Parse(text.c_str(), text.size());
  // A catalog that does not parse or lacks "entries" gives an empty set, so any bundle found on
  // disk then fails the check.
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("entries")) return crcs;
  for (const auto& entry : doc["entries"].GetArray()) {
    if (entry.HasMember("bundle")) crcs.insert(entry["bundle"]["crc"].GetUint());
  }
  return crcs;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

}  // namespace

ClientRun FaultRunTest::RunAgainstTheFault(const std::string& until) {
  const fs::path log = dir_.File("fault-run.log");
  std::unique_ptr<ChildProcess> client = StartClient(log, kLimits, kUnboundedFrames);
  ClientRun run;
  const bool reached = WaitForText(log, [&](const std::string& text) { return text.find(until) != std::string::npos; }, kFaultRunLimit,
                                   [&] { return client->Running(); })
                           .has_value();
  // Read before the SIGKILL: afterwards a client that ended by itself could not be told from one
  // killed here.
  const bool running = client->Running();
  client->Signal(SIGKILL);
  run.status = client->Wait(10s).value_or(ExitStatus{});
  std::istringstream lines(ReadText(log));
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  run.err = ReadText(dir_.File("fault-run.err"));
  EXPECT_TRUE(reached) << "the log never showed \"" << until << "\"\n" << run.Text();
  EXPECT_TRUE(running) << "the client ended by itself\n" << run.Text();
  // A run awaited up to a retry must not have started the game; a skipped step is awaited by
  // "Main.Init" itself.
  if (until != "Main.Init") {
    EXPECT_FALSE(run.Has("Main.Init")) << run.Text();
  }
  // Killed, it may leave a temporary file of a transfer in flight: never used, swept by the next write.
  ExpectNoDamagedFile(/*temporariesAllowed=*/true);
  return run;
}

void FaultRunTest::ExpectTheNextGoodStartPlays() {
  ClientRun run = Run(kLimits);
  EXPECT_TRUE(run.Has("Main.Init")) << run.Text();
  ExpectNoDamagedFile();
}

void FaultRunTest::ExpectNoDamagedFile(bool temporariesAllowed) {
  const std::set<std::uint32_t> crcs = CatalogCrcs(server_ / "catalog_1.0.0.json");
  const std::string serverHash = ReadText(server_ / "catalog_1.0.0.hash");
  std::error_code ec;
  // The error_code overloads end the walk instead of throwing, for example when the folder does
  // not exist.
  for (auto it = fs::recursive_directory_iterator(data_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (path.extension() == ".tmp") {
      if (!temporariesAllowed) {
        // An empty temporary file is tolerated; one byte is enough to fail.
        EXPECT_EQ(fs::file_size(path, ec), 0u) << path << " is a partial file left behind";
      }
    } else if (name == "catalog_1.0.0.json") {
      EXPECT_EQ(engine::Md5Hex(ReadBytes(path)), serverHash) << path << " is not the server's catalog";
    } else if (name == "__data" || path.extension() == ".bundle") {
      // A file whose CRC cannot be computed counts as 0, which fails unless the catalog lists 0.
      EXPECT_TRUE(crcs.contains(engine::Crc32OfFile(path).value_or(0))) << path << " is not a whole bundle of the catalog";
    }
  }
}

}  // namespace e2e
