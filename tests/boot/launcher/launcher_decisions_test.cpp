// The launcher's decisions before any content moves: the forced update against the server's minimum
// version, and the server list (endpoints in order, empty lists, answers that name no usable server).
#include <algorithm>

#include "engine/services/system_services.h"
#include "tests/boot/launcher/launcher_fixture.h"
#include "tests/support/loopback_port.h"

namespace launchertest {
namespace {

using Decisions = LauncherTest;

TEST_F(Decisions, AServerMinimumAboveTheApplicationForcesTheStorePage) {
  const struct {
    const char* record;
    // Only a minimum strictly above the application's version forces the update; an equal one,
    // 1.0.0, lets the flow run on into the game.
    bool forced;
  } cases[] = {{"min_ver = \"1.0.1\"", true}, {"min_ver = \"1.0.0\"", false}, {"min_ver = \"0.9.9\"", false},
               {"res_ver = \"8\"", false}};  // no "min_ver": nothing to force
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // The engine is new in each round but the data folder stays, and the record has to be in place
    // before Boot for the launcher to read it.
    Restart();
    log_->Clear();
    ServerRecord(c.record);
    Boot();
    if (c.forced) {
      ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
      EXPECT_EQ(PopUpText("TxtTitle"), "") << LogText();
      EXPECT_EQ(PopUpText("TxtInfo"), "New version");
      ConfirmPopUp();
      Step();
      EXPECT_EQ(engine::SystemServices::Instance().openedUrls().back(), "https://store.example/app/com.example.launcher");
      // Thirty more frames tell a flow that has stopped from one that is merely slow: neither the
      // catalog check nor another pop-up may turn up in them.
      Step(30);
      EXPECT_FALSE(log_->Contains("checkHandler check catalog url->")) << "the flow stops at the forced update";
      EXPECT_EQ(PopUp(), nullptr);
    } else {
      ASSERT_TRUE(RunToGame()) << LogText();
    }
  }
}

TEST_F(Decisions, EndpointsThatFailLeaveTheChoiceToTheNext) {
  // Lives until the end of the test, so its port number stays valid for the error line looked for
  // below.
  testsupport::LoopbackPort refusing;
  server_.Route("/down", testsupport::Reply{.status = 503});
  server_.Route("/second", testsupport::Reply{.body = ServerListAnswer(server_.Url("/cdn"))});
  // A decoy: were the launcher to read on past /second, the content base would become this address
  // and the check on ASSETS_CDN_URL would fail.
  AnswerServerList("https://127.0.0.1:1/unused");
  // The fixture's constructor has already served the game, so this second Prepare changes only the
  // client's settings and the routes set above stay as they are.
  Prepare(Game().package, {refusing.Url("/serverlist"), server_.Url("/down"), server_.Url("/second"), server_.Url("/serverlist")});
  Boot();
  ASSERT_TRUE(RunToGame()) << LogText();
  const std::vector<std::string> errors = log_->Messages(engine::LogKind::Error);
  EXPECT_TRUE(std::ranges::any_of(errors, [&](const std::string& line) {
    return line.find("Failed to connect to 127.0.0.1 port " + std::to_string(refusing.port())) != std::string::npos;
  })) << "the refused connection is an error line\n" << LogText();
  EXPECT_EQ(server_.RequestsTo("/down").size(), 1u);
  EXPECT_EQ(server_.RequestsTo("/second").size(), 1u);
  EXPECT_EQ(server_.RequestsTo("/serverlist").size(), 0u) << "the list stops at the first answer";
  EXPECT_EQ(Game::GameDefine::ASSETS_CDN_URL, server_.Url("/cdn"));
  EXPECT_EQ(server_.RequestsTo("/down").at(0).Header("clientv"), "1.0.0");
}

TEST_F(Decisions, ServerListsThatNameNoUsableServerShowTheFailurePopUpAndAskAgain) {
  // Each answer fails at a different stage: a server that is not https, an empty list, a body that
  // does not decipher, and an HTTP error. The plain JSON case names an https server and is still
  // turned down, because the answer has to arrive enciphered.
  const struct {
    const char* what;
    testsupport::Reply reply;
    const char* line;    // logged where the answer is read
    const char* reason;  // in "Update step CheckCDN failed: ..."
  } cases[] = {
      {"an http:// server", {.body = ServerListAnswer("http://127.0.0.1:9/cdn")}, "Refused content server http://127.0.0.1:9/cdn",
       "refused content server http://127.0.0.1:9/cdn"},
      {"no servers", {.body = "\"" + Common::Utils::AES::Encrypt(R"({"update_servers": []})") + "\""}, "CDN URL->",
       "names no content server"},
      {"not enciphered", {.body = "{\"update_servers\": [\"https://x\"]}"}, "does not decipher", "does not decode"},
      {"garbage", {.body = std::string("\x01\xff garbage")}, "does not decipher", "does not decode"},
      {"a server error", {.status = 500, .body = "oops"}, "HTTP/1.1 500", "HTTP/1.1 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    log_->Clear();
    // Set after Restart and before Boot. The previous round left a good answer on this route, and
    // Restart does not serve the routes afresh.
    server_.Route("/serverlist", c.reply);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
    EXPECT_TRUE(log_->Contains(c.line)) << LogText();
    EXPECT_TRUE(log_->Contains(std::string("Update step CheckCDN failed: "))) << LogText();
    EXPECT_TRUE(log_->Contains(c.reason)) << LogText();
    EXPECT_EQ(PopUpText("TxtInfo"), "Download failed");
    // From the second case on, the round before ended with a working /cdn base, so this also shows
    // that an old base is not carried over into a failed check.
    EXPECT_EQ(Game::GameDefine::ASSETS_CDN_URL, "");
    EXPECT_FALSE(log_->Contains("checkHandler check catalog url->")) << "nothing is fetched from an empty base";

    // The server mends its answer: the retry asks again, after its pause, and the game starts.
    const std::size_t asked = server_.RequestsTo("/serverlist").size();
    // The answer must be mended before the confirm, since the confirm is what starts the retry.
    // The pause is 1 s in each case because every restarted launcher is at its first failure, and
    // the retry costs exactly one more request.
    AnswerServerList(server_.Url("/cdn"));
    ConfirmPopUp();
    ASSERT_TRUE(RunToGame()) << LogText();
    EXPECT_TRUE(log_->Contains("Retrying CheckCDN in 1 s"));
    EXPECT_EQ(server_.RequestsTo("/serverlist").size(), asked + 1);
  }
}

TEST_F(Decisions, EmptyListsReachTheCatalogCheckAtOnceWithAnEmptyBaseAndItFailsWithThePopUp) {
  Game::BuildSettings settings = Game::BuildSettings::Current();
  // Changed on a copy and set before Boot. With no endpoint to ask, CheckCDN does not fail as it
  // does for a bad answer: it finishes within one frame, and the failure surfaces one step later,
  // in CheckCatalog. The request count stays at zero throughout.
  settings.server_list_dev.clear();
  Game::BuildSettings::Set(settings);
  Boot();
  Step();
  EXPECT_TRUE(log_->Contains("CDN URL->")) << LogText();
  EXPECT_EQ(server_.RequestCount(), 0u);

  // Nothing can be fetched from an empty base: the catalog check fails with the pop-up.
  ASSERT_TRUE(StepUntil([&] { return PopUp() != nullptr; })) << LogText();
  EXPECT_TRUE(log_->Contains("checkHandler status->Failed")) << LogText();
  EXPECT_TRUE(log_->Contains("Update step CheckCatalog failed: ")) << LogText();
  EXPECT_EQ(PopUpText("TxtInfo"), "Download failed");
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(Decisions, AServerListThatIsNotHttpsIsNeverAsked) {
  // The http entry comes first, so reaching the game shows that a refused entry is skipped and the
  // next one asked. The refusal line, in place of a connection error, shows that the scheme alone
  // decided.
  Prepare(Game().package, {"http://127.0.0.1:9/serverlist", server_.Url("/serverlist")});
  Boot();
  ASSERT_TRUE(RunToGame()) << LogText();
  EXPECT_TRUE(log_->Contains("Refused server list http://127.0.0.1:9/serverlist"));
}

}  // namespace
}  // namespace launchertest
