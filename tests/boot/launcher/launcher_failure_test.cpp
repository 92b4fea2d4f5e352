// Steps that fail: each shows the update-failure pop-up with the reason in the log, and its confirm
// repeats the failed step after a pause that grows with each failure; nothing unverified replaces
// the catalog in use; the download manager's files are checked on disk; a headless run is told when
// the update cannot go on.
#include <regex>

#include "app/gameclient/update_failure_watch.h"
#include "engine/content/integrity.h"
#include "engine/content/resources.h"
#include "tests/boot/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

using Failures = LauncherTest;

std::string Md5(const std::string& text) {
  return engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Answers `bad` for the first `failures` requests, then `good`.
std::function<testsupport::Reply(const testsupport::RecordedRequest&)> FailingFirst(int failures, testsupport::Reply bad,
                                                                                     testsupport::Reply good) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  return [=](const testsupport::RecordedRequest&) { return calls->fetch_add(1) < failures ? bad : good; };
}

TEST_F(Failures, AStepThatFailsOnceShowsThePopUpAndItsRetryEntersTheGame) {
  const std::string hash = ReadText(Game().server / "catalog_1.0.0.hash");
  const std::string catalog = ReadText(Game().server / "catalog_1.0.0.json");
  const struct {
    const char* what;
    const char* path;
    testsupport::Reply bad;
    testsupport::Reply good;
    const char* step;
    std::string reason;  // in "Update step <step> failed: ..."
  } cases[] = {
      {"catalog hash 503", "/cdn/catalog_1.0.0.hash", {.status = 503}, {.body = hash}, "CheckCatalog", "503"},
      {"catalog hash not an MD5", "/cdn/catalog_1.0.0.hash", {.body = "<html>"}, {.body = hash}, "CheckCatalog", "is not an MD5"},
      {"catalog 500", "/cdn/catalog_1.0.0.json", {.status = 500}, {.body = catalog}, "DownloadCatalogs", "code 500"},
      {"catalog with wrong bytes", "/cdn/catalog_1.0.0.json", {.body = catalog + " "}, {.body = catalog}, "DownloadCatalogs",
       "has MD5 " + Md5(catalog + " ") + ", not the server's hash " + hash},
      {"catalog cut short", "/cdn/catalog_1.0.0.json", {.body = catalog, .closeAfter = catalog.size() / 2}, {.body = catalog},
       "DownloadCatalogs", "code 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_.path());  // a fresh install each round
    fs::create_directories(data_.path());
    Restart();
    log_->Clear();
    server_.Route(c.path, FailingFirst(1, c.bad, c.good));
    const std::size_t asked = server_.RequestsTo(c.path).size();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
    EXPECT_EQ(PopUpText("TxtInfo"), "Download failed") << LogText();
    const std::string failed = std::string("Update step ") + c.step + " failed: ";
    EXPECT_TRUE(log_->Contains(failed)) << LogText();
    EXPECT_TRUE(log_->Contains(c.reason)) << LogText();
    EXPECT_FALSE(fs::exists(CacheFolder() / "catalog_1.0.0.json")) << "no unverified catalog is kept";
    ConfirmPopUp();
    ASSERT_TRUE(RunToGame()) << LogText();
    EXPECT_TRUE(log_->Contains(std::string("Retrying ") + c.step + " in 1 s")) << LogText();
    EXPECT_EQ(server_.RequestsTo(c.path).size(), asked + 2);
    EXPECT_EQ(ReadText(CacheFolder() / "catalog_1.0.0.json"), catalog);
  }
}

TEST_F(Failures, ACatalogTheContentSystemRefusesShowsThePopUpAndARepublishedOneIsUsed) {
  const std::string good = ReadText(Game().server / "catalog_1.0.0.json");
  const std::string bad = std::regex_replace(good, std::regex("\"bundleSize\": *[0-9]+"), "\"bundleSize\": -5");
  ASSERT_NE(bad, good);
  server_.Route("/cdn/catalog_1.0.0.json", testsupport::Reply{.body = bad});
  server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.body = Md5(bad)});
  Boot();
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
  EXPECT_TRUE(log_->Contains("updateHandler Status->Failed"));
  EXPECT_TRUE(log_->Contains("Update step UpdateCatalogs failed: ")) << LogText();
  EXPECT_FALSE(log_->Contains("Update step UpdateCatalogs failed: no reason given")) << LogText();

  server_.Route("/cdn/catalog_1.0.0.json", testsupport::Reply{.body = good});
  server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.body = Md5(good)});
  ConfirmPopUp();
  ASSERT_TRUE(RunToGame()) << LogText();
}

TEST_F(Failures, EachFailureInARowWaitsLongerBeforeItsRetry) {
  const struct {
    int failures;
    double seconds;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 16}, {6, 30}, {40, 30}};
  for (const auto& c : cases) EXPECT_EQ(Game::GameLauncher::RetryDelaySeconds(c.failures), c.seconds) << c.failures;

  // The pop-up confirmed at once, as a bot would: the requests are spaced by the pauses.
  server_.Route("/cdn/catalog_1.0.0.hash",
                FailingFirst(3, {.status = 503}, {.body = ReadText(Game().server / "catalog_1.0.0.hash")}));
  Boot();
  std::vector<std::uint64_t> popUpFrames;
  ASSERT_TRUE(StepUntil([&] {
    if (PopUp()) {
      popUpFrames.push_back(Frame());
      ConfirmPopUp();
    }
    return log_->Contains("Main.Init");
  })) << LogText();
  ASSERT_GE(popUpFrames.size(), 4u) << "three failures, then the download confirmation";
  for (const char* line : {"Retrying CheckCatalog in 1 s", "Retrying CheckCatalog in 2 s", "Retrying CheckCatalog in 4 s"}) {
    EXPECT_TRUE(log_->Contains(line)) << line;
  }
  // Frames of 0.02 s: at least 1 s, then 2 s of game time between a confirm and the next failure.
  EXPECT_GE(popUpFrames[1] - popUpFrames[0], 50u);
  EXPECT_GE(popUpFrames[2] - popUpFrames[1], 100u);
}

}  // namespace
}  // namespace launchertest

namespace launchertest {
namespace {

// The download manager's files on disk, as a later start finds them: the record alone is not trusted.
class CachedFiles : public LauncherTest {
 protected:
  void InstallThroughTheDownloadManager() {
    ServerRecord("custom_downloader = \"true\"");
    log_->Clear();
    Boot();
    ASSERT_TRUE(RunToGame()) << LogText();
  }
  void StartAgain() {
    Restart();
    ServerRecord("custom_downloader = \"true\"");
    log_->Clear();
    Boot();
  }
  // The cached file of a bundle ("art" → content-cache/art/<hash>.bundle).
  fs::path CachedBundle(const std::string& name) const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CacheFolder() / name, ec)) return entry.path();
    ADD_FAILURE() << "no cached file of " << name;
    return {};
  }
};

TEST_F(CachedFiles, ADeletedOrCutShortBundleIsFetchedAgain) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut short" : "deleted");
    fs::remove_all(data_.path());
    fs::create_directories(data_.path());
    Restart();
    InstallThroughTheDownloadManager();
    const std::size_t fetched = server_.RequestsTo("/cdn/art.bundle").size();
    const fs::path art = CachedBundle("art");
    if (cut) {
      fs::resize_file(art, fs::file_size(art) / 2);
    } else {
      fs::remove(art);
    }
    StartAgain();
    ASSERT_TRUE(RunToGame()) << LogText();
    EXPECT_EQ(server_.RequestsTo("/cdn/art.bundle").size(), fetched + 1);
    EXPECT_EQ(ReadText(art), ReadText(Game().server / "art.bundle"));
  }
}

TEST_F(CachedFiles, ABundleThatFailsItsCheckWhenLoadedLeavesTheRecordAndIsFetchedAgain) {
  InstallThroughTheDownloadManager();
  const fs::path scripts = CachedBundle("scripts");
  std::string bytes = ReadText(scripts);
  bytes[bytes.size() / 2] ^= 0x5a;  // same size, one bad byte
  WriteFile(scripts, bytes);
  const std::size_t fetched = server_.RequestsTo("/cdn/scripts.bundle").size();

  // The load that finds the damage fetches the bundle from the server instead, in the same start.
  StartAgain();
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_TRUE(log_->Contains("is unreadable or damaged; it leaves the download record")) << LogText();
  EXPECT_FALSE(fs::exists(scripts)) << "the damaged file is not kept";
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), fetched + 1);

  // The next start finds the bundle missing from the record and the download manager fetches it.
  StartAgain();
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), fetched + 2);
  EXPECT_EQ(ReadText(CachedBundle("scripts")), ReadText(Game().server / "scripts.bundle"));
}

}  // namespace
}  // namespace launchertest


namespace launchertest {
namespace {

// What a headless run makes of failed steps: gameclient run ends on the watch's verdict.
TEST_F(Failures, AHeadlessRunIsToldWhenTheUpdateCannotGoOn) {
  // Built-in resources without the failure pop-up's template: nothing could ever retry.
  testsupport::TempDir broken;
  fs::copy(fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources", broken.path(), fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(broken.path() / "Splash/PopUpdateFailed.template.json"));
  const struct {
    const char* what;
    bool templateMissing;
    bool autoConfirm;
    const char* says;
  } cases[] = {
      {"nobody confirms", false, false, "the update failed at CheckCatalog: "},
      {"no pop-up", true, true, "(the failure pop-up cannot be shown)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    if (c.templateMissing) engine_->resources().SetRoot(broken.path());
    server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.status = 503});
    const gameclient::UpdateFailureWatch watch(c.autoConfirm, 3);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return watch.verdict().has_value(); })) << LogText();
    EXPECT_NE(watch.verdict()->find(c.says), std::string::npos) << *watch.verdict();
    EXPECT_NE(watch.verdict()->find("503"), std::string::npos) << *watch.verdict();
  }
}

}  // namespace
}  // namespace launchertest
