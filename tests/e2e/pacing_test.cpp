// How a run spends real time: frames that wait for the network wait for it (their count follows
// real time instead of spinning through the frame budget), --realtime paces every frame, and
// --timeout bounds the run in wall time with its own exit code.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/loopback_port.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using E2EPacing = E2ETest;

TEST_F(E2EPacing, FramesWaitingForADownloadFollowRealTime) {
  Serve({.rate = 200000});  // the 300 000-byte art takes about 1.5 s
  const auto start = Clock::now();
  ClientRun run = Run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(run.Has("Main.Init")) << run.Text();
  // One progress line per frame of the art's transfer: at 60 frames a second of real time, about
  // 90 frames — not the thousands a spinning run would step through.
  const std::size_t frames = run.Count("Download progress->");
  EXPECT_GE(seconds, 1.4);
  EXPECT_GT(frames, 40u) << run.Text();
  EXPECT_LT(frames, 600u) << "frames spin while the download runs";
}

TEST_F(E2EPacing, RealtimePacesEveryFrame) {
  UseServerLists({});  // nothing to wait for: only the pacing takes time
  const auto start = Clock::now();
  ClientRun run = Run({"--realtime", "--dt", "0.05"}, 30);
  const auto took = Clock::now() - start;
  EXPECT_EQ(run.status.code, kBudgetSpent) << run.Text();
  EXPECT_GE(took, 1400ms) << "30 frames of 0.05 s";
  EXPECT_LT(took, 10s);
}

TEST_F(E2EPacing, ATimeOutEndsTheRunWithItsOwnCodeAndReason) {
  testsupport::LoopbackPort silent(testsupport::LoopbackPort::Kind::Silent);  // TLS never starts
  UseServerLists({silent.Url("/serverlist")});
  const auto start = Clock::now();
  ClientRun run = Run({"--timeout", "1", "--connect-timeout", "60"});
  const auto took = Clock::now() - start;
  EXPECT_EQ(run.status.code, 4) << run.Text();
  EXPECT_NE(run.err.find("gameclient: the run passed its time-out of 1 s at frame "), std::string::npos) << run.err;
  EXPECT_LT(took, 10s);
}

}  // namespace
}  // namespace e2e
