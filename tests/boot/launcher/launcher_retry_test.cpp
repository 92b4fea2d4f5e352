// A bundle server failing once: the failure pop-up, and a retry that fetches only what is missing,
// through both download routes.
#include "tests/boot/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

class Retry : public LauncherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Retry, AFailedDownloadOffersARetryThatFetchesOnlyTheMissingBundles) {
  ServerRecord(GetParam() ? "custom_downloader = \"true\"" : "custom_downloader = \"false\"");
  const std::string art = ReadText(Game().server / "art.bundle");
  // The download manager tries each file three times before it gives up on the batch.
  const int failures = GetParam() ? 3 : 1;
  auto calls = std::make_shared<std::atomic<int>>(0);
  server_.Route("/cdn/art.bundle", [art, calls, failures](const testsupport::RecordedRequest&) {
    // Failures come late, so the other bundle has arrived by then.
    if (calls->fetch_add(1) < failures) return testsupport::Reply{.status = 503, .delay = 100ms};
    return testsupport::Reply{.body = art};
  });
  Boot();
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
  ConfirmPopUp();
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << "no failure pop-up\n" << LogText();
  EXPECT_EQ(PopUpText("TxtInfo"), "Download failed");
  EXPECT_TRUE(log_->Contains("downloadHadler DownloadFiles Error!"));
  EXPECT_FALSE(log_->Contains("Main.Init"));

  ConfirmPopUp();  // retry: a new confirmation for what is left, then the download
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr && PopUpText("TxtTitle") == "Update"; }))
      << "the retry asks again before it downloads\n" << LogText();
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), 1u) << "the bundle that arrived is not fetched again";
  EXPECT_EQ(server_.RequestsTo("/cdn/art.bundle").size(), static_cast<std::size_t>(failures + 1));
}

INSTANTIATE_TEST_SUITE_P(Routes, Retry, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DownloadManager" : "ContentSystem"; });

}  // namespace
}  // namespace launchertest
