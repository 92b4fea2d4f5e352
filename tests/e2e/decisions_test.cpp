// The launcher's decisions before content moves, against real servers: the forced update, server
// lists that fail or are empty, and a server list that names a content server without TLS.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/launcher_client.h"
#include "tests/support/loopback_port.h"

namespace e2e {
namespace {

using ClosedPort = testsupport::LoopbackPort;

using E2EDecisions = E2ETest;

TEST_F(E2EDecisions, AServerMinimumAboveTheApplicationOpensTheStorePageInsteadOfTheGame) {
  AddToServerRecord("min_ver = \"1.0.1\"");
  const fs::path answers = dir_.File("native-answers.json");
  testsupport::launcher::WriteFile(answers, R"({"com.example.e2e.ActivityDelegate": {"getSysUdid": "udid-e2e"}})");
  ClientRun run = Run({"--platform", "android", "--native-answers", answers.string()});
  EXPECT_EQ(run.Count("auto-confirm: pressed BtnConfirm of HintView \"\": New version"), 1u) << run.Text();
  EXPECT_TRUE(run.Has("OpenURL->https://store.example/app/com.example.e2e")) << "the default channel's store page of the package";
  EXPECT_FALSE(run.Has("checkHandler check catalog url->")) << "the flow stops at the forced update";
  EXPECT_FALSE(run.Has("Main.Init"));
  EXPECT_EQ(Answered(".bundle"), 0u);
  EXPECT_EQ(run.status.code, kBudgetSpent);
}

TEST_F(E2EDecisions, AClosedFirstServerListLeavesTheChoiceToTheSecond) {
  ClosedPort closed;
  UseServerLists({closed.Url("/serverlist"), ServerListUrl()});
  ClientRun run = Run();
  EXPECT_TRUE(run.Has("Main.Init")) << run.Text();
  EXPECT_TRUE(run.Has("error\tFailed to connect to 127.0.0.1 port " + std::to_string(closed.port()))) << run.Text();
  EXPECT_TRUE(run.Has("CDN URL->" + ContentUrl())) << run.Text();
  EXPECT_EQ(ListAnswers().size(), 1u);
  EXPECT_EQ(Answered(".bundle"), 2u);
}

TEST_F(E2EDecisions, EmptyServerListsGoOnWithAnEmptyBaseAndStopAtTheCatalogCheckWithThePopUp) {
  UseServerLists({});
  ClientRun run = Run();
  EXPECT_EQ(run.status.signal, 0) << run.Text();
  EXPECT_EQ(run.status.code, kUpdateFailed) << run.Text();
  EXPECT_NE(run.err.find("gameclient: the update failed at CheckCatalog: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(after 3 retries)"), std::string::npos) << run.err;
  EXPECT_TRUE(run.HasLine("log\tCDN URL->")) << run.Text();
  EXPECT_TRUE(run.Has("checkHandler status->Failed")) << run.Text();
  EXPECT_TRUE(run.Has("error\tUpdate step CheckCatalog failed: ")) << run.Text();
  EXPECT_FALSE(run.Has("Main.Init"));
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  EXPECT_TRUE(ListAnswers().empty());
  EXPECT_TRUE(ContentAnswers().empty());
}

TEST_F(E2EDecisions, AServerListNamingAContentServerWithoutTlsIsRefused) {
  Serve({.contentScheme = "http"});
  ClientRun run = Run();
  EXPECT_TRUE(run.Has("Refused content server http://127.0.0.1:")) << run.Text();
  EXPECT_FALSE(run.Has("Main.Init"));
  EXPECT_EQ(run.status.code, kUpdateFailed) << run.Text();
  EXPECT_TRUE(ContentAnswers().empty()) << "nothing is fetched from it";
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

TEST_F(E2EDecisions, AnUpdateThatCannotGoOnEndsTheRunWithItsOwnCodeAndReason) {
  testsupport::LoopbackPort closed;
  UseServerLists({closed.Url("/serverlist")});
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"no retry allowed", {"--update-retries", "0"}, "(after 0 retries)"},
      {"the retries used up", {"--update-retries", "2"}, "(after 2 retries)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClientRun run = Run(c.args);
    EXPECT_EQ(run.status.code, kUpdateFailed) << run.Text();
    EXPECT_NE(run.err.find("gameclient: the update failed at CheckCDN: " + closed.Url("/serverlist") + ": "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace e2e
