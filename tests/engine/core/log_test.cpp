// The engine log: the switch, the file sink's line form and the main-thread message event.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

// Sends lines through the engine's log and reads them back from a file sink, a scoped capture and
// a message handler. The file test compares the whole text on disk, which also shows that nothing
// is written while the log is off. The handler test shows two paths: a line from the main thread
// arrives at once, and one from a worker waits for DeliverQueued(). Sinks and handlers are
// registered on Log itself, so a test removes what it added.
TEST(Log, FileSinkWritesKindTabMessageWithEscapedNewlines) {
  testsupport::TempDir dir;
  auto sink = std::make_shared<engine::FileSink>(dir.File("log.txt").string());
  engine::Log::AddSink(sink);
  engine::Log::Write(engine::LogKind::Log, "plain");
  engine::Log::Write(engine::LogKind::Warning, "two\nlines");
  engine::Log::Write(engine::LogKind::Error, "e");
  engine::Log::Write(engine::LogKind::Assert, "a");
  engine::Log::Write(engine::LogKind::Exception, "x");
  engine::Log::SetEnabled(false);
  engine::Log::Write(engine::LogKind::Error, "dropped while off");
  engine::Log::SetEnabled(true);
  engine::Log::RemoveSink(sink);
  // Gives up the test's own reference as well, so the sink can be destroyed before its file is
  // read.
  sink.reset();
  std::ifstream in(dir.File("log.txt"));
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "log\tplain\nwarning\ttwo\\nlines\nerror\te\nassert\ta\nexception\tx\n");
}

// Braces in outside data (a server answer, a path) reach the log as they are, as an argument and as a
// line of ready text alike.
TEST(Log, BracesInOutsideDataAreWrittenVerbatim) {
  engine::ScopedLogCapture capture;
  const std::string answer = "version {0} {{1}} }}";
  engine::LogInfo("server version->{0}", answer);
  engine::LogWarning("server version->" + answer);
  engine::LogError(answer);
  EXPECT_EQ(capture->lines.size(), 3u);
  EXPECT_EQ(capture->Messages(engine::LogKind::Log), std::vector<std::string>{"server version->version {0} {{1}} }}"});
  EXPECT_EQ(capture->Messages(engine::LogKind::Warning), std::vector<std::string>{"server version->version {0} {{1}} }}"});
  EXPECT_EQ(capture->Messages(engine::LogKind::Error), std::vector<std::string>{"version {0} {{1}} }}"});
}

TEST(Log, LinesFromWorkersReachTheEventOnTheMainThread) {
  // Makes this thread the one that handlers are called on; lines from other threads are queued.
  engine::Log::SetMainThread();
  std::vector<std::string> seen;
  std::thread::id main_id = std::this_thread::get_id();
  bool all_on_main = true;
  int id = engine::Log::AddHandler([&](const engine::LogLine& line) {
    seen.push_back(line.message);
    all_on_main = all_on_main && std::this_thread::get_id() == main_id;
  });
  engine::LogInfo("main {0}", 1);
  std::thread worker([] { engine::LogInfo("worker {0}", 2); });
  // After the join the worker has certainly logged its line, so its absence from seen means it was
  // queued and not merely late.
  worker.join();
  EXPECT_EQ(seen, (std::vector<std::string>{"main 1"}));
  engine::Log::DeliverQueued();
  // The handler captures locals by reference, so it must not outlive this test.
  engine::Log::RemoveHandler(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"main 1", "worker 2"}));
  EXPECT_TRUE(all_on_main);
}
