// What a run tells CI: the JSON report of a run (how it ended, frames, times, requests and bytes by
// update step, log lines by kind, the last error) and --fail-on ending a run at its first error.
#include <rapidjson/document.h>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/loopback_port.h"

namespace e2e {
namespace {

using E2EReport = E2ETest;

TEST_F(E2EReport, AFreshInstallReportsItsStepsAndHowItEnded) {
  testsupport::LoopbackPort closed;  // a first server list that refuses: one error line
  UseServerLists({closed.Url("/serverlist"), ServerListUrl()});
  const fs::path report = dir_.File("report.json");
  ClientRun run = Run({"--report", report.string()});
  ASSERT_TRUE(run.Has("Main.Init")) << run.Text();
  rapidjson::Document doc;
  const std::string text = ReadText(report);
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError()) << text;
  EXPECT_EQ(doc["exit_code"].GetInt(), kBudgetSpent) << text;
  EXPECT_STREQ(doc["exit_reason"].GetString(), "frame limit") << text;
  EXPECT_GT(doc["frames"].GetUint64(), 0u);
  EXPECT_GT(doc["wall_seconds"].GetDouble(), 0.0);
  EXPECT_GT(doc["cpu_seconds"].GetDouble(), 0.0);
  const auto& requests = doc["requests"];
  const struct {
    const char* step;
    unsigned count;
    unsigned failed;
  } steps[] = {{"server list", 2, 1}, {"version record", 1, 0}, {"catalog hash", 1, 0}, {"catalog", 1, 0}, {"bundles", 2, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    ASSERT_TRUE(requests.HasMember(s.step)) << text;
    EXPECT_EQ(requests[s.step]["count"].GetUint(), s.count) << text;
    EXPECT_EQ(requests[s.step]["failed"].GetUint(), s.failed) << text;
  }
  EXPECT_GT(requests["bundles"]["bytes"].GetUint64(), 300000u) << "the art bundle's bytes";
  EXPECT_GT(doc["log_lines"]["log"].GetUint64(), 10u);
  EXPECT_EQ(doc["log_lines"]["error"].GetUint64(), 1u) << text;
  EXPECT_NE(std::string(doc["last_error"].GetString()).find("Failed to connect"), std::string::npos) << text;
}

TEST_F(E2EReport, FailOnEndsTheRunAtTheFirstLineOfItsKind) {
  testsupport::LoopbackPort closed;
  UseServerLists({closed.Url("/serverlist"), ServerListUrl()});
  ClientRun failing = Run({"--fail-on", "error"});
  EXPECT_EQ(failing.status.code, 6) << failing.Text();
  EXPECT_NE(failing.err.find("gameclient: --fail-on error: error: Failed to connect"), std::string::npos) << failing.err;
  EXPECT_FALSE(failing.Has("Main.Init"));

  ClientRun passing = Run({"--fail-on", "exception"});  // no exception on the way
  EXPECT_TRUE(passing.Has("Main.Init")) << passing.Text();
  EXPECT_EQ(passing.status.code, kBudgetSpent);
}

}  // namespace
}  // namespace e2e
