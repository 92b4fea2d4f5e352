// The download manager against the loopback server: concurrency, retries, abort accounting, the
// cache record and its versions, and the mended faults (escaping keys, duplicates, CRC mismatches).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "engine/content/integrity.h"
#include "net/downloader.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/web/web_fixture.h"

using Common::Utils::DownloadItem;
using Common::Utils::Downloader;
using Common::Utils::DownloadResult;
using namespace std::chrono_literals;

namespace {

// Tests of the download manager against a real loopback server, judged from three sides: the
// result object, the files below a temporary data folder, and the server's own log of requests. In
// the fixture tests, Serve sets up an answer, Item builds the matching download, CreateDownload
// starts the batch, and Finish steps frames until it is done. Restart swaps the engine but keeps
// the data folder, so what is asserted after it comes from the record on disk. Cache hits are
// mostly proved by request counts that do not grow.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Tests use this for the right checksum of a body and, given some other text, for one that is
// certain not to match.
std::uint32_t CrcOf(const std::string& text) {
  return engine::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The base fixture brings the engine, the server and the log. The constructor configures the run
// before any test body, so a test may build items from ASSETS_CDN_URL straight away.
class DownloaderTest : public webtest::WebTest {
 protected:
  DownloaderTest() { ConfigureRun(); }

  // The current engine as a client over the data folder and the test server's /cdn.
  void ConfigureRun() {
    // The folder name has to agree with the "cache" that CacheFile and the record path in the
    // tests spell out.
    Game::BuildSettings settings;
    settings.content_cache_folder = "cache";
    Game::BuildSettings::Set(settings);
    // The data path sits on the engine's application object, which is why every new engine needs
    // it set again.
    engine_->application().persistentDataPath = data_.path().string();
    // The key of an item is what follows this prefix in its URL: <server>/cdn/a/ui.bundle has the
    // key a/ui.bundle.
    Game::GameDefine::ASSETS_CDN_URL = server_.Url("/cdn");
  }
  // A new start of the client: transfers and memory are gone, the data folder stays.
  void Restart() {
    // The new engine is built before the assignment destroys the old one. ConfigureRun must follow
    // it, or the new engine would not look in the data folder that was kept.
    engine_ = std::make_unique<engine::Engine>();
    ConfigureRun();
  }

  // Serves `body` at /cdn/<key>, optionally slowly.
  void Serve(const std::string& key, const std::string& body, bool slow = false) {
    testsupport::Reply reply{.body = body};
    // 1 KiB every 20 ms: a 4 KiB body takes about 80 ms, 8 KiB about 160 ms and 64 KiB about 1.3
    // s. Tests rely on these times to have transfers overlap.
    if (slow) reply.throttle = {.bytes = 1024, .pause = 20ms};
    server_.Route("/cdn/" + key, reply);
  }
  // A crc of 0 demands no checksum and a size of 0 means the size is unknown, so an item built
  // from key and hash alone accepts whatever body is served.
  std::shared_ptr<DownloadItem> Item(const std::string& key, const std::string& hash, std::uint32_t crc = 0,
                                     std::uint64_t size = 0) {
    return std::make_shared<DownloadItem>(Game::GameDefine::ASSETS_CDN_URL + "/" + key, "", hash, crc, size);
  }
  // This waits for the end and not for success, so failing batches pass through it too. A failed
  // ASSERT leaves only this helper; the calling test carries on with its own checks.
  void Finish(const DownloadResult& result) { ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }, 20s)); }
  // The key without its extension is a folder and the hash names the file: "a/ui" with "h1" gives
  // <data>/cache/a/ui/h1.bundle. Versions of one key therefore lie side by side.
  std::filesystem::path CacheFile(const std::string& folder, const std::string& hash) {
    return data_.path() / "cache" / folder / (hash + ".bundle");
  }

  testsupport::TempDir data_;
};

}  // namespace

TEST_F(DownloaderTest, EmptyBatchIsDoneAndSuccessfulAtOnce) {
  // No frame is stepped in this test, so the batch has to be complete, log line included, when
  // CreateDownload returns.
  DownloadResult result = Downloader::CreateDownload({});
  EXPECT_TRUE(result.IsDone());
  EXPECT_TRUE(result.IsSuccess());
  EXPECT_EQ(result.TotalSize(), 0u);
  EXPECT_TRUE(log_->Contains("Download Completed!!"));
}

TEST_F(DownloaderTest, FetchesRecordsAndThenServesFromTheCache) {
  Serve("a/ui.bundle", "AAAA");
  Serve("b.bundle", "BB");
  // One item has a checksum and the other has none, so the record below must show both a real CRC
  // and a plain 0.
  DownloadResult first = Downloader::CreateDownload({Item("a/ui.bundle", "h1", CrcOf("AAAA"), 4), Item("b.bundle", "h2", 0, 2)});
  Finish(first);
  EXPECT_TRUE(first.IsSuccess());
  EXPECT_EQ(ReadFile(CacheFile("a/ui", "h1")), "AAAA");
  EXPECT_EQ(ReadFile(CacheFile("b", "h2")), "BB");
  EXPECT_TRUE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/a/ui.bundle", "h1", CrcOf("AAAA")));
  EXPECT_EQ(Downloader::GetUrlCachedPath(Game::GameDefine::ASSETS_CDN_URL + "/b.bundle", "h2"),
            CacheFile("b", "h2").string());
  // A URL with no cached file comes back unchanged, so the caller gets something loadable in
  // either case.
  EXPECT_EQ(Downloader::GetUrlCachedPath("http://elsewhere/x.bundle", "h"), "http://elsewhere/x.bundle");

  // The comparison is byte for byte, which makes member order, four-space indents and the missing
  // final newline part of the format. The arrays `keys` and `values` run in parallel: entry i of
  // one belongs to entry i of the other.
  std::string expected = R"({
    "keys": [
        "a/ui.bundle",
        "b.bundle"
    ],
    "values": [
        {
            "m_Key": "a/ui.bundle",
            "m_Path": "/cache",
            "m_CachedHash": [
                "h1"
            ],
            "m_Hash": "h1",
            "m_CachedCrc": [
                )" + std::to_string(CrcOf("AAAA")) + R"(
            ],
            "m_Crc": )" + std::to_string(CrcOf("AAAA")) + R"(,
            "m_IsDone": true
        },
        {
            "m_Key": "b.bundle",
            "m_Path": "/cache",
            "m_CachedHash": [
                "h2"
            ],
            "m_Hash": "h2",
            "m_CachedCrc": [
                0
            ],
            "m_Crc": 0,
            "m_IsDone": true
        }
    ]
})";
  EXPECT_EQ(ReadFile(data_.path() / "cache/CachedFiles.txt"), expected);

  // A fresh run reads the record back: nothing is fetched again.
  Restart();
  // Counts requests to every path, so a fetch of either file would show up at the end.
  size_t requests = server_.RequestCount();
  DownloadResult again = Downloader::CreateDownload({Item("a/ui.bundle", "h1", CrcOf("AAAA"), 4), Item("b.bundle", "h2", 0, 2)});
  // Done with no frame stepped: both files were found through the record inside CreateDownload.
  EXPECT_TRUE(again.IsDone());
  EXPECT_TRUE(again.IsSuccess());
  // The total still adds up the declared sizes, 4 + 2 = 6, while the current size stays 0 because
  // nothing was transferred.
  EXPECT_EQ(again.TotalSize(), 6u);
  EXPECT_EQ(again.CurrentSize(), 0u);
  EXPECT_EQ(server_.RequestCount(), requests);
}

TEST_F(DownloaderTest, RunsAtMostFiveTransfersAtOnce) {
  std::vector<std::shared_ptr<DownloadItem>> items;
  for (int i = 0; i < 8; ++i) {
    std::string key = "f" + std::to_string(i) + ".bundle";
    // About 160 ms per body keeps the first transfers open while the count below is read.
    Serve(key, std::string(8 * 1024, 'x'), true);
    items.push_back(Item(key, "h"));
  }
  DownloadResult result = Downloader::CreateDownload(items);
  Step(2);
  EXPECT_EQ(result.downloader()->DownloadingCount(), 5);
  Finish(result);
  EXPECT_TRUE(result.IsSuccess());
  // The peak as the server saw it over the whole run. Exactly 5 means the limit is reached and
  // also holds while slots are refilled.
  EXPECT_EQ(server_.MaxConcurrent(), 5u);
  EXPECT_EQ(result.downloader()->SucceesCount(), 8);
}

TEST_F(DownloaderTest, AFileThatFailsThreeTimesAbortsTheBatch) {
  server_.Route("/cdn/bad.bundle", testsupport::Reply{.status = 500});
  // The slow bodies hold the other four slots while bad.bundle uses up its attempts. The first
  // five slots go to bad, slow and queued0 to queued2, so queued3 to queued5 are still waiting
  // when the batch is aborted.
  Serve("slow.bundle", std::string(4096, 's'), true);
  std::vector<std::shared_ptr<DownloadItem>> items = {Item("bad.bundle", "h"), Item("slow.bundle", "h")};
  for (int i = 0; i < 6; ++i) {
    Serve("queued" + std::to_string(i) + ".bundle", std::string(4096, 'q'), true);
    items.push_back(Item("queued" + std::to_string(i) + ".bundle", "h"));
  }
  DownloadResult result = Downloader::CreateDownload(items);
  Finish(result);
  EXPECT_FALSE(result.IsSuccess());
  // The first try and two retries. The third failure is final for the whole batch.
  EXPECT_EQ(server_.RequestsTo("/cdn/bad.bundle").size(), 3u);
  const Downloader& batch = *result.downloader();
  EXPECT_EQ(batch.SucceesCount(), 4);  // slow + three queued ones were running when bad failed
  EXPECT_EQ(batch.FailedCount(), 4);   // bad + the three never tried
  // An abort stops new starts but lets running transfers finish, and their files are recorded as
  // usual.
  EXPECT_TRUE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/slow.bundle", "h", 0));
  EXPECT_TRUE(server_.RequestsTo("/cdn/queued5.bundle").empty());
}

TEST_F(DownloaderTest, AFourthVersionEvictsTheOldest) {
  for (const char* hash : {"v1", "v2", "v3", "v4"}) {
    Serve("k.bundle", std::string("body-") + hash);
    // Each version is a finished batch of its own, which fixes the order in which the versions are
    // recorded.
    Finish(Downloader::CreateDownload({Item("k.bundle", hash)}));
  }
  // Three versions of a key are kept. The fourth removes the oldest file from disk as well as its
  // hash from the record.
  EXPECT_FALSE(std::filesystem::exists(CacheFile("k", "v1")));
  for (const char* hash : {"v2", "v3", "v4"}) EXPECT_TRUE(std::filesystem::exists(CacheFile("k", hash))) << hash;
  // The list runs from oldest to newest, so the next one to go is at the front.
  EXPECT_EQ((*Downloader::CachedList().Find("k.bundle"))->CachedHash(), (std::vector<std::string>{"v2", "v3", "v4"}));
}

TEST_F(DownloaderTest, ACrcMismatchIsAFailedAttemptAndNeverRecordedDone) {
  Serve("c.bundle", "actual bytes");
  // The expected CRC belongs to other text and the server repeats the same body, so each of the
  // three attempts has to fail.
  DownloadResult result = Downloader::CreateDownload({Item("c.bundle", "h", CrcOf("other bytes"))});
  Finish(result);
  EXPECT_FALSE(result.IsSuccess());
  EXPECT_EQ(server_.RequestsTo("/cdn/c.bundle").size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(CacheFile("c", "h")));
  EXPECT_FALSE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/c.bundle", "h", 0));
}

TEST_F(DownloaderTest, KeysThatLeaveTheCacheAreRefusedAndDuplicatesFetchedOnce) {
  Serve("ok.bundle", "ok");
  // The refusal happens inside CreateDownload, as no frame is stepped before the checks. One bad
  // key refuses the whole batch, ok.bundle included.
  DownloadResult refused = Downloader::CreateDownload({Item("../escape.bundle", "h"), Item("ok.bundle", "h")});
  EXPECT_TRUE(refused.IsDone());
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_TRUE(log_->Contains("would leave the cache folder"));
  // Taken from the cache folder, ../escape.bundle would lead to <data>/escape/h.bundle, so this is
  // the folder that must not appear.
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "escape"));
  // The hash becomes the file name, so it could climb out of the cache just as a key could and is
  // checked too.
  DownloadResult bad_hash = Downloader::CreateDownload({Item("ok.bundle", "../../h")});
  EXPECT_FALSE(bad_hash.IsSuccess());

  DownloadResult twice = Downloader::CreateDownload({Item("ok.bundle", "h"), Item("ok.bundle", "h")});
  Finish(twice);
  EXPECT_TRUE(twice.IsSuccess());
  // One request in the entire test: the two refused batches asked for nothing, and the duplicate
  // pair shared a single transfer.
  EXPECT_EQ(server_.RequestsTo("/cdn/ok.bundle").size(), 1u);
}

TEST_F(DownloaderTest, ABatchKilledMidTransferRestartsConsistently) {
  Serve("fast.bundle", "fast");
  Serve("slow.bundle", std::string(64 * 1024, 's'), true);
  DownloadResult result = Downloader::CreateDownload({Item("fast.bundle", "h"), Item("slow.bundle", "h")});
  // The 4-byte file is through long before the 64 KiB one, which needs about 1.3 s, so the engine
  // is replaced while the slow transfer is under way.
  ASSERT_TRUE(StepUntil([&] { return result.downloader()->SucceesCount() == 1; }));
  Restart();  // the process dies mid-transfer
  EXPECT_FALSE(std::filesystem::exists(CacheFile("slow", "h")));  // no partial file under the final name
  // Known after the restart only because the record was written at the first success, without
  // waiting for the batch to end.
  EXPECT_TRUE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/fast.bundle", "h", 0));
  EXPECT_FALSE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/slow.bundle", "h", 0));
  // Taken before the second batch, so an equal count afterwards shows that the fast file came from
  // the cache.
  size_t fast_requests = server_.RequestsTo("/cdn/fast.bundle").size();
  DownloadResult again = Downloader::CreateDownload({Item("fast.bundle", "h"), Item("slow.bundle", "h")});
  Finish(again);
  EXPECT_TRUE(again.IsSuccess());
  EXPECT_EQ(server_.RequestsTo("/cdn/fast.bundle").size(), fast_requests);
  EXPECT_EQ(ReadFile(CacheFile("slow", "h")).size(), 64u * 1024);
}

TEST_F(DownloaderTest, TheRecordIsWrittenAtTheFirstSuccessThenOncePerIntervalOfRealTimeAndAtTheEnd) {
  // 30 files answered after 60 ms each, five at a time: successes come in for about 0.4 s of real
  // time while every frame advances a whole second of game time.
  std::vector<std::shared_ptr<DownloadItem>> items;
  for (int i = 0; i < 30; ++i) {
    const std::string key = "f" + std::to_string(i) + ".bundle";
    server_.Route("/cdn/" + key, testsupport::Reply{.body = "x", .delay = 60ms});
    items.push_back(Item(key, "h"));
  }
  auto recorded = [&] {  // files the record on disk says are done
    // Before the first write there is no such file; ReadFile then returns an empty text and the
    // count is 0.
    const std::string text = ReadFile(data_.path() / "cache/CachedFiles.txt");
    const std::string done = "\"m_IsDone\": true";
    int count = 0;
    for (size_t at = text.find(done); at != std::string::npos; at = text.find(done, at + 1)) ++count;
    return count;
  };
  const auto start = std::chrono::steady_clock::now();
  DownloadResult result = Downloader::CreateDownload(items);
  int writes = 0;
  int last_recorded = 0;
  // The loop replaces Finish because the record has to be looked at after every single frame.
  while (!result.IsDone() && std::chrono::steady_clock::now() - start < 20s) {
    std::this_thread::sleep_for(1ms);
    // One frame worth a full second of game time. If the interval were measured in game time,
    // writes would come far more often than the limit at the end allows.
    Step(1, 1.0f);
    const int now_recorded = recorded();
    if (now_recorded != last_recorded) ++writes;  // every write adds the successes since the last
    if (last_recorded == 0 && result.downloader()->SucceesCount() > 0) {
      EXPECT_GT(now_recorded, 0) << "the first success is written in the frame it arrives";
    }
    last_recorded = now_recorded;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(result.IsSuccess()) << result.Error();
  EXPECT_EQ(recorded(), 30) << "the batch's end writes the rest";
  // One write for the first success, one at the end, and one for each full interval between them.
  // A run shorter than one interval may therefore write twice at most.
  EXPECT_LE(writes, 2 + static_cast<int>(seconds / Downloader::RecordInterval)) << seconds << " s";
}

TEST_F(DownloaderTest, ASlotStartsItsNextFileInTheFrameThePreviousOneArrived) {
  // Frames 50 ms of real time apart, time enough for any answer: a file per slot per frame, whether
  // the file streams to disk (size unknown) or is written on a worker after it arrived (size known).
  constexpr int kFiles = 25;
  for (const std::uint64_t size : {std::uint64_t{0}, std::uint64_t{8 * 1024}}) {
    SCOPED_TRACE(size);
    std::vector<std::shared_ptr<DownloadItem>> items;
    for (int i = 0; i < kFiles; ++i) {
      // The size is part of the key so that the second pass does not find the files of the first
      // one in the cache.
      const std::string key = "f" + std::to_string(i) + "s" + std::to_string(size) + ".bundle";
      Serve(key, std::string(8 * 1024, 'x'));
      items.push_back(Item(key, "h", 0, size));
    }
    DownloadResult result = Downloader::CreateDownload(items);
    int frames = 0;
    // The cap turns a batch that never ends into a failed check instead of a hang.
    while (!result.IsDone() && frames < 200) {
      std::this_thread::sleep_for(50ms);
      Step();
      ++frames;
    }
    EXPECT_TRUE(result.IsSuccess()) << result.Error();
    // With five slots, 25 files take 25 / 5 = 5 rounds, and 3 frames are allowed for starting and
    // finishing, 8 in all. A slot that idled one frame between files would need about 10.
    EXPECT_LE(frames, kFiles / Downloader::DownloadCount + 3);
    EXPECT_EQ(ReadFile(CacheFile("f0s" + std::to_string(size), "h")), std::string(8 * 1024, 'x'));
  }
}

TEST_F(DownloaderTest, ACacheFolderRemovedMidRunIsMadeAgain) {
  Serve("a.bundle", "A1");
  Finish(Downloader::CreateDownload({Item("a.bundle", "h1")}));
  // This removes the record and the first file, while the running engine keeps its list in memory:
  // a.bundle is still known there and b.bundle is new.
  std::filesystem::remove_all(data_.path() / "cache");
  // Routing the same path again replaces its answer, so the new hash comes with a new body.
  Serve("a.bundle", "A2");
  Serve("b.bundle", "B");
  DownloadResult result = Downloader::CreateDownload({Item("a.bundle", "h2"), Item("b.bundle", "h")});
  Finish(result);
  EXPECT_TRUE(result.IsSuccess()) << result.Error();
  EXPECT_EQ(ReadFile(CacheFile("a", "h2")), "A2");
  EXPECT_EQ(ReadFile(CacheFile("b", "h")), "B");
  // Without the restart the next check could be answered from memory and would say nothing about
  // the file on disk.
  Restart();
  EXPECT_TRUE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/b.bundle", "h", 0)) << "the record is written again";
}

TEST_F(DownloaderTest, ABrokenRecordIsLoggedAndRebuiltEmpty) {
  std::filesystem::create_directories(data_.path() / "cache");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // CachedList reads it. The record is loaded on first use, after the fixture's constructor, which
  // is why planting it here still works.
  std::ofstream(data_.path() / "cache/CachedFiles.txt") << "{ not json";
  EXPECT_TRUE(Downloader::CachedList().empty());
  EXPECT_TRUE(log_->Contains("does not parse"));
}

// Uses no server, so it is a plain TEST, in a suite of its own because GoogleTest does not let
// TEST and TEST_F share one.
TEST(DownloadItem, TimeoutsAndCachePaths) {
  struct Case {
    std::uint64_t size;
    int seconds;
  };
  // The limit is the size divided by 102400, rounded down and held between 20 and 120 seconds;
  // size 0 gives 0. So 5 MiB is 51.2 and gives 51, 1 MiB is 10.24 and is raised to 20, and one
  // byte short of 101 units still gives 100.
  const Case cases[] = {{0, 0}, {1024 * 1024, 20}, {20 * 102400, 20}, {5 * 1024 * 1024, 51},
                        {100 * 102400, 100}, {101 * 102400 - 1, 100}, {120 * 102400, 120}, {1000 * 102400, 120}};
  for (const Case& c : cases) {
    DownloadItem item("k.bundle", "/C", "h", 0, c.size);
    EXPECT_EQ(item.TimeoutSeconds(), c.seconds) << c.size;
  }
  // Cache paths start at the engine's data path, so an engine has to exist from here on; the
  // timeouts above needed none.
  engine::Engine engine;
  engine.application().persistentDataPath = "/data";
  Game::GameDefine::ASSETS_CDN_URL = "https://cdn";
  EXPECT_EQ(DownloadItem("https://cdn/a/b/ui_main.bundle", "/C", "h", 0, 0).GetCachePath("h"),
            "/data/C/a/b/ui_main/h.bundle");
  // With no dot in the key the folder name comes out empty, which leaves the double slash, and
  // "nodot" itself is not in the path.
  EXPECT_EQ(DownloadItem("https://cdn/nodot", "/C", "h", 0, 0).GetCachePath("h"), "/data/C//h.bundle");
  // The URL is static and would otherwise carry over into the tests that run after this one.
  Game::GameDefine::ASSETS_CDN_URL.clear();
}

TEST_F(DownloaderTest, ARecordedFileThatIsMissingOrCutShortIsFetchedAgain) {
  Serve("gone.bundle", "GGGG");
  Serve("cut.bundle", "CCCC");
  // Builds new items for each batch, so the second one carries nothing over from the first.
  const auto items = [&] { return std::vector{Item("gone.bundle", "h1", CrcOf("GGGG"), 4), Item("cut.bundle", "h2", CrcOf("CCCC"), 4)}; };
  Finish(Downloader::CreateDownload(items()));
  std::filesystem::remove(CacheFile("gone", "h1"));
  // Two of four bytes remain: the file exists, so only a look at its size can tell that it is
  // incomplete.
  std::filesystem::resize_file(CacheFile("cut", "h2"), 2);

  Restart();  // a new start reads the record back
  EXPECT_FALSE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/gone.bundle", "h1", CrcOf("GGGG"), 4));
  EXPECT_FALSE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/cut.bundle", "h2", CrcOf("CCCC"), 4));
  DownloadResult again = Downloader::CreateDownload(items());
  Finish(again);
  EXPECT_TRUE(again.IsSuccess());
  // One request from each batch: the recorded entry did not count as a hit once its file was gone.
  EXPECT_EQ(server_.RequestsTo("/cdn/gone.bundle").size(), 2u);
  EXPECT_EQ(server_.RequestsTo("/cdn/cut.bundle").size(), 2u);
  EXPECT_EQ(ReadFile(CacheFile("gone", "h1")), "GGGG");
  EXPECT_EQ(ReadFile(CacheFile("cut", "h2")), "CCCC");
  EXPECT_TRUE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/cut.bundle", "h2", CrcOf("CCCC"), 4));
  EXPECT_TRUE(log_->Contains("is missing")) << "the reason is logged";
  EXPECT_TRUE(log_->Contains("is 2 bytes, not 4"));
}

TEST_F(DownloaderTest, ADamagedFileReportedByItsLoaderLeavesTheRecordAndIsFetchedAgain) {
  Serve("d.bundle", "DDDD");
  Finish(Downloader::CreateDownload({Item("d.bundle", "h", CrcOf("DDDD"), 4)}));
  const std::string path = CacheFile("d", "h").string();
  EXPECT_FALSE(Downloader::DropDamagedFile(data_.path() / "cache/other/h.bundle")) << "not a file of the record";
  // Dropping takes both the file and its entry. The entry must go from the record on disk too, or
  // the next start would read it back.
  EXPECT_TRUE(Downloader::DropDamagedFile(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  Restart();  // the record on disk says so too
  EXPECT_FALSE(Downloader::IsUrlCached(Game::GameDefine::ASSETS_CDN_URL + "/d.bundle", "h", CrcOf("DDDD")));
  Finish(Downloader::CreateDownload({Item("d.bundle", "h", CrcOf("DDDD"), 4)}));
  EXPECT_EQ(server_.RequestsTo("/cdn/d.bundle").size(), 2u);
  EXPECT_EQ(ReadFile(path), "DDDD");
}

TEST_F(DownloaderTest, AFailedBatchSaysWhy) {
  Serve("ok.bundle", "ok");
  server_.Route("/cdn/broken.bundle", testsupport::Reply{.status = 500});
  Serve("wrong.bundle", "wrong bytes");
  // Plain files where the items' cache folders should be: one streamed to disk (size unknown), one
  // written after it arrived (size known). A write the disk refuses is not fetched again.
  std::filesystem::create_directories(data_.path() / "cache");
  // The item blocked.bundle needs cache/blocked as a folder, and a plain file of that name makes
  // creating it fail.
  std::ofstream(data_.path() / "cache/blocked") << "x";
  std::ofstream(data_.path() / "cache/blocked2") << "x";
  Serve("blocked.bundle", "bb");
  Serve("blocked2.bundle", "bb");
  const struct {
    std::shared_ptr<DownloadItem> item;
    const char* reason;
    engine::StatusCode code;  // what the launcher decides on
    std::size_t requests;  // 0: not checked (a transfer stopped mid-body may reach the server's log late)
  } cases[] = {
      {Item("broken.bundle", "h"), "HTTP/1.1 500", engine::StatusCode::io_error, 3},
      {Item("wrong.bundle", "h", CrcOf("right bytes")), "does not match the expected", engine::StatusCode::integrity_mismatch, 3},
      {Item("blocked.bundle", "h"), "Not a directory", engine::StatusCode::io_error, 0},
      {Item("blocked2.bundle", "h", 0, 2), "Not a directory", engine::StatusCode::io_error, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // ok.bundle goes along in every case: a companion that succeeds must neither hide the failure
    // nor appear as its cause.
    DownloadResult result = Downloader::CreateDownload({Item("ok.bundle", "h"), c.item});
    Finish(result);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_NE(result.Error().find(c.reason), std::string::npos) << result.Error();
    EXPECT_NE(result.Error().find(c.item->Key()), std::string::npos) << result.Error();
    // The code is checked apart from the text, since a caller has to tell a damaged file from a
    // failed transfer without reading the message.
    EXPECT_EQ(result.Failure().code(), c.code) << result.Error();
    EXPECT_EQ(result.Failure().message(), result.Error());
    if (c.requests > 0) {
      EXPECT_EQ(server_.RequestsTo("/cdn/" + c.item->Key()).size(), c.requests);
    }
  }
}

TEST_F(DownloaderTest, ASlowButMovingFileArrivesPastItsStallLimit) {
  // 225 KiB at about 10 KiB/s: 22 s, beyond the 20 s the item's size gives. That figure limits how
  // long nothing may arrive, not the whole transfer, so the file is not cut and fetched again.
  const std::string body = std::string(225 * 1024, 'z');
  server_.Route("/cdn/slow.bundle", testsupport::Reply{.body = body, .throttle = {.bytes = 1024, .pause = 100ms}});
  auto item = Item("slow.bundle", "h", CrcOf(body), body.size());
  // Guards the premise: if the limit for this size were longer than the transfer, the test would
  // prove nothing.
  ASSERT_EQ(item->TimeoutSeconds(), 20);
  DownloadResult result = Downloader::CreateDownload({item});
  // Finish gives up after 20 s, less than this transfer needs, hence the longer wait.
  ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }, 60s));
  EXPECT_TRUE(result.IsSuccess()) << result.Error();
  EXPECT_EQ(server_.RequestsTo("/cdn/slow.bundle").size(), 1u);
}
