// A fresh install and a warm start, each its own process, through both download routes, from
// `gameclient serve` and from Debian's nginx serving the same folder as static files, and a client
// started with relative paths. (A new release that brings only the bundle that changed is tested in
// one process by the launcher tests' LauncherRoutes suite.)
#include <string>
#include <tuple>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/process.h"
#include "tests/support/test_certificates.h"

namespace e2e {
namespace {

enum class Route { DownloadManager, ContentSystem };
enum class Host { GameclientServe, Nginx };

// The route is the server's choice: its version record's custom_downloader ("true" when absent).
class E2EInstall : public E2ETest, public ::testing::WithParamInterface<std::tuple<Route, Host>> {
 protected:
  E2EInstall() {
    if (std::get<0>(GetParam()) == Route::ContentSystem) AddToServerRecord("custom_downloader = \"false\"");
    if (std::get<1>(GetParam()) == Host::Nginx) Serve({.nginx = true});
  }
};

TEST_P(E2EInstall, AFreshInstallFetchesEachRemoteBundleOnceAndAWarmStartFetchesAndAsksNothing) {
  ClientRun fresh = Run();
  EXPECT_TRUE(fresh.Has("Main.Init")) << fresh.Text();
  EXPECT_EQ(fresh.status.code, kBudgetSpent) << fresh.Text();
  EXPECT_EQ(fresh.Count("auto-confirm: pressed BtnConfirm of HintView \"Update\""), 1u) << fresh.Text();
  EXPECT_EQ(Answered("/scripts.bundle"), 1u);
  EXPECT_EQ(Answered("/art.bundle"), 1u);
  EXPECT_EQ(Answered(".bundle"), 2u) << "exactly the remote bundles; the package's own stays local";
  EXPECT_EQ(ListAnswers().size(), 1u);
  EXPECT_FALSE(fresh.Has("error\t")) << fresh.Text();
  const std::size_t catalogs = Answered(".json");

  ClientRun warm = Run();
  EXPECT_TRUE(warm.Has("Main.Init")) << warm.Text();
  EXPECT_FALSE(warm.Has("auto-confirm:")) << "a warm start asks nothing\n" << warm.Text();
  EXPECT_FALSE(warm.Has("error\t")) << warm.Text();
  EXPECT_TRUE(warm.HasLine("log\tDispose")) << "the run ended with application quit";
  EXPECT_EQ(Answered(".bundle"), 2u) << "a warm start fetches no bundle";
  EXPECT_EQ(Answered(".json"), catalogs) << "the cached catalog still matches the server's hash";
}

INSTANTIATE_TEST_SUITE_P(RoutesAndServers, E2EInstall,
                         ::testing::Combine(::testing::Values(Route::DownloadManager, Route::ContentSystem),
                                            ::testing::Values(Host::GameclientServe, Host::Nginx)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Route::DownloadManager ? "DownloadManager" : "ContentSystem") +
                                  (std::get<1>(info.param) == Host::Nginx ? "_Nginx" : "");
                         });

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

using E2EPaths = E2ETest;

TEST_F(E2EPaths, RelativePathsFromAnotherWorkingFolderUpdateAndPlay) {
  // As a game team types it: from the folder that holds the package, with relative paths.
  const std::string command = "cd '" + dir_.path().string() + "' && " + testsupport::GameclientCommand() +
                              " run package --data data --ca-file '" + testsupport::TestCertificates::Get().caFile.string() +
                              "' --auto-confirm --until-quit --frames 100000 --timeout 60 --log run.log --quiet";
  testsupport::ProcessResult result = testsupport::RunCommand(command);
  const std::string log = ReadText(dir_.File("run.log"));
  EXPECT_NE(log.find("Main.Init"), std::string::npos) << result.err << log;
  EXPECT_EQ(log.find("aa/package/aa"), std::string::npos) << "a path resolved twice";
  EXPECT_EQ(Answered(".bundle"), 2u);
}

}  // namespace
}  // namespace e2e
