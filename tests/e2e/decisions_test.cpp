// The launcher's decisions as a real run ends on them: the forced update opens the store page that
// the package's own build settings name, and an update that cannot go on ends the run with its own
// exit code and reason. (Which step runs for a server's answer is tested in one process by the
// launcher tests' Decisions and Failures suites.)
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/launcher_client.h"
#include "tests/support/loopback_port.h"

namespace e2e {
namespace {

using E2EDecisions = E2ETest;

TEST_F(E2EDecisions, AServerMinimumAboveTheApplicationOpensThePackagesStorePageAndTheRunGoesOn) {
  AddToServerRecord("min_ver = \"1.0.1\"");
  const fs::path answers = dir_.File("native-answers.json");
  testsupport::launcher::WriteFile(answers, R"({"com.example.e2e.ActivityDelegate": {"getSysUdid": "udid-e2e"}})");
  ClientRun run = Run({"--platform", "android", "--native-answers", answers.string()});
  EXPECT_EQ(run.Count("auto-confirm: pressed BtnConfirm of HintView \"\": New version"), 1u) << run.Text();
  EXPECT_TRUE(run.Has("OpenURL->https://store.example/app/com.example.e2e")) << "the default channel's store page of the package";
  EXPECT_EQ(run.status.code, kBudgetSpent) << "a forced update is no failed update\n" << run.Text();
}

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
      {"the default retries", {}, "(after 3 retries)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClientRun run = Run(c.args);
    EXPECT_EQ(run.status.signal, 0) << run.Text();
    EXPECT_EQ(run.status.code, kUpdateFailed) << run.Text();
    EXPECT_NE(run.err.find("gameclient: the update failed at CheckCDN: " + closed.Url("/serverlist") + ": "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace e2e
