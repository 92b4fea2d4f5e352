// The update flow end to end in one process, through both download routes: a fresh install, a warm
// start, the confirmation and its figures, and the progress view at the end.
#include "boot/update_view.h"
#include "tests/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

class LauncherRoutes : public LauncherTest, public ::testing::WithParamInterface<bool> {
 protected:
  LauncherRoutes() { ServerRecord(GetParam() ? "custom_downloader = \"true\"" : "custom_downloader = \"false\""); }
};

TEST_P(LauncherRoutes, AFreshInstallDownloadsEachRemoteBundleOnceThenAWarmStartDownloadsNothing) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
  EXPECT_EQ(PopUpText("TxtTitle"), "Update");
  EXPECT_EQ(PopUpText("TxtInfo"), "Get 1.0.0(7): 0.29MB") << "version (res version), size in MB";
  EXPECT_EQ(server_.RequestsTo("/serverlist").size(), 1u);
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/art.bundle").size(), 1u);
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), 1u);
  EXPECT_EQ(RequestsEndingIn(".bundle"), 2u) << "exactly the two remote bundles, the package's own none";
  ASSERT_NE(launcher().updater(), nullptr);
  EXPECT_EQ(launcher().updater()->txtProg()->text(), "Downloading 0.29/0.29MB(100%)");
  const std::size_t catalogs = RequestsEndingIn(".json");

  Restart();
  ServerRecord(GetParam() ? "custom_downloader = \"true\"" : "custom_downloader = \"false\"");
  log_->Clear();
  Boot();
  ASSERT_TRUE(RunToGame(/*confirm=*/false)) << "no pop-up on a warm start\n" << LogText();
  EXPECT_EQ(RequestsEndingIn(".bundle"), 2u);
  EXPECT_EQ(RequestsEndingIn(".json"), catalogs) << "the cached catalog's MD5 matched its hash";
}

INSTANTIATE_TEST_SUITE_P(Routes, LauncherRoutes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DownloadManager" : "ContentSystem"; });

}  // namespace
}  // namespace launchertest
