// The update flow end to end in one process, through both download routes: a fresh install, a warm
// start, the confirmation and its figures, the progress view at the end, and a new release.
#include "boot/update_view.h"
#include "tests/boot/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

class LauncherRoutes : public LauncherTest, public ::testing::WithParamInterface<bool> {
 protected:
  LauncherRoutes() { ServerRecord(RouteRecord()); }
  // The version record member that picks the route under test.
  static std::string RouteRecord() { return GetParam() ? "custom_downloader = \"true\"" : "custom_downloader = \"false\""; }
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
  ServerRecord(RouteRecord());
  log_->Clear();
  Boot();
  ASSERT_TRUE(RunToGame(/*confirm=*/false)) << "no pop-up on a warm start\n" << LogText();
  EXPECT_EQ(RequestsEndingIn(".bundle"), 2u);
  EXPECT_EQ(RequestsEndingIn(".json"), catalogs) << "the cached catalog's MD5 matched its hash";
}

TEST_P(LauncherRoutes, ANewReleaseFetchesOnlyTheBundleThatChanged) {
  // The content system route empties its bundle cache on a new catalog unless the server says not to.
  const std::string record = RouteRecord() + (GetParam() ? "" : ",\n    clear_cache = \"false\"");
  ServerRecord(record);
  Boot();
  ASSERT_TRUE(RunToGame()) << LogText();
  const std::size_t catalogs = server_.RequestsTo("/cdn/catalog_1.0.0.json").size();

  // The team changes one script and publishes again: the same content version, a new catalog.
  const PackedGame next(300000, "-- second release\nfunction Init() print('Main.Init of the second release') end\n");
  for (const auto& entry : fs::directory_iterator(next.server)) {
    if (entry.is_regular_file()) server_.Route("/cdn/" + entry.path().filename().string(), testsupport::Reply{.body = ReadText(entry.path())});
  }
  Restart();
  ServerRecord(record);
  log_->Clear();
  Boot();
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
  EXPECT_EQ(PopUpText("TxtTitle"), "Update") << "the changed bundle is confirmed first";
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_TRUE(log_->Contains("Main.Init of the second release")) << "the new scripts run\n" << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/catalog_1.0.0.json").size(), catalogs + 1);
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), 2u) << "the changed bundle, again";
  EXPECT_EQ(server_.RequestsTo("/cdn/art.bundle").size(), 1u) << "the unchanged bundle stays cached";
}

INSTANTIATE_TEST_SUITE_P(Routes, LauncherRoutes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DownloadManager" : "ContentSystem"; });

}  // namespace
}  // namespace launchertest
