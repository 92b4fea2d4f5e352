// The update against Debian's nginx serving the server folder as plain static files, the way a game
// team deploys to a content delivery network: a new release that changes one bundle, and the faults a
// static server can show (a file missing, a file damaged in the upload, the server gone). Fresh and
// warm starts from nginx are in install_test.cpp.
#include <fstream>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/fault_runs.h"
#include "tests/support/launcher_client.h"

namespace e2e {
namespace {

class E2ENginx : public FaultRunTest {
 protected:
  E2ENginx() { Serve({.nginx = true}); }

  // The game again with one script changed, packed by contentc and copied over the served folder.
  void PublishARelease() {
    const fs::path src = dir_.File("release-src");
    fs::copy(Game().src, src, fs::copy_options::recursive);
    // Script keys end in ".txt" (Main.txt is the game's entry).
    const fs::path script = src / "Assets/Scripts/Main.txt";
    ASSERT_TRUE(fs::exists(script)) << "the game has no " << script;
    std::ofstream(script, std::ios::app) << "\n-- the next release\n";
    const fs::path package = dir_.File("release-package");
    const fs::path server = dir_.File("release-server");
    const std::string error = testsupport::launcher::Pack(src, package, server);
    ASSERT_TRUE(error.empty()) << error;
    fs::copy(server, server_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
};

TEST_F(E2ENginx, ANewReleaseFetchesOnlyTheBundleThatChanged) {
  ClientRun first = Run();
  ASSERT_TRUE(first.Has("Main.Init")) << first.Text();
  PublishARelease();
  ClientRun next = Run();
  EXPECT_TRUE(next.Has("Main.Init")) << next.Text();
  EXPECT_FALSE(next.Has("error\t")) << next.Text();
  EXPECT_EQ(Answered("/scripts.bundle"), 2u) << "the changed bundle is fetched again";
  EXPECT_EQ(Answered("/art.bundle"), 1u) << "the unchanged one is not";
  // (The cache keeps the previous scripts bundle beside the new one: its versions are told apart
  // by hash, so the whole-file check of the current catalog does not apply here.)
}

TEST_F(E2ENginx, AMissingBundleShowsThePopUpUntilItIsUploaded) {
  const fs::path art = server_ / "art.bundle";
  fs::rename(art, dir_.File("art.bundle.kept"));
  ClientRun run = RunAgainstTheFault(SecondRetry("DownloadFiles"));
  EXPECT_TRUE(run.Has("error\tUpdate step DownloadFiles failed: ")) << run.Text();
  EXPECT_TRUE(run.Has("404")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  EXPECT_GE(Answered("/art.bundle", 404), 2u);
  fs::rename(dir_.File("art.bundle.kept"), art);
  ExpectTheNextGoodStartPlays();
}

TEST_F(E2ENginx, ABundleDamagedInTheUploadIsRefusedAndNeverKept) {
  const fs::path art = server_ / "art.bundle";
  const std::string good = ReadText(art);
  std::ofstream(art, std::ios::binary | std::ios::trunc) << std::string(good.size(), '#');
  ClientRun run = RunAgainstTheFault(SecondRetry("DownloadFiles"));
  EXPECT_TRUE(run.Has("error\tUpdate step DownloadFiles failed: ")) << run.Text();
  EXPECT_TRUE(run.Has("CRC")) << run.Text();
  std::ofstream(art, std::ios::binary | std::ios::trunc) << good;
  ExpectTheNextGoodStartPlays();
}

TEST_F(E2ENginx, AContentServerThatIsGoneShowsThePopUpAndTheNextStartWithItPlays) {
  StopContentServer();
  ClientRun run = RunAgainstTheFault(SecondRetry("CheckCatalog"));
  EXPECT_TRUE(run.Has("error\tUpdate step CheckCatalog failed: ")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  Serve({.nginx = true});
  ExpectTheNextGoodStartPlays();
}

}  // namespace
}  // namespace e2e
