// The live status line: its text, and how it shares the terminal with log lines.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/gameclient/status_line.h"

using gameclient::FormatStatusLine;
using gameclient::StatusFigures;
using gameclient::StatusLine;

TEST(StatusLineFormat, BarThenTextsCutToTheTerminal) {
  struct Case {
    StatusFigures figures;
    int columns;
    std::string line;
  };
  const Case cases[] = {
      {{"Downloading", "3/10MB(30%)", 0.3f}, 80, "[######--------------]  Downloading  3/10MB(30%)"},
      {{"", "", 0}, 80, "[--------------------]"},
      {{"Done", "", 1}, 80, "[####################]  Done"},
      {{"", "half", 0.5f}, 80, "[##########----------]  half"},
      {{"a", "", -2}, 80, "[--------------------]  a"},
      {{"a", "", 7}, 80, "[####################]  a"},
      {{"a", "", std::numeric_limits<float>::quiet_NaN()}, 80, "[--------------------]  a"},
      {{"two\nlines\tand tab", "", 0}, 80, "[--------------------]  two lines and tab"},
      {{"Downloading", "", 0}, 28, "[--------------------]  Dow"},  // 27 columns: never wraps
      {{"", "", 0}, 10, "[--------"},
      {{"", "", 0}, 1, ""},
      // Wide characters take two columns and are never cut in half; a bad byte shows as U+FFFD.
      {{"\xE4\xB8\x8B\xE8\xBD\xBD", "", 0}, 27, "[--------------------]  \xE4\xB8\x8B"},
      {{"\xE4\xB8\x8B\xE8\xBD\xBD", "", 0}, 29, "[--------------------]  \xE4\xB8\x8B\xE8\xBD\xBD"},
      {{"a\xFF", "", 0}, 80, "[--------------------]  a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatStatusLine(c.figures, c.columns), c.line) << c.figures.status << " / " << c.columns;
  }
}

namespace {
// A console that writes log lines into the same stream as the status line.
class StreamSink : public engine::LogSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void Write(const engine::LogLine& line) override { out_ << line.message << '\n'; }

 private:
  std::ostream& out_;
};

struct Terminal {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  StatusLine line{out, std::make_shared<StreamSink>(out), [] { return 60; }, [this] { return now; }};
};
}  // namespace

TEST(StatusLineDrawing, RewritesInPlaceAtMostTenTimesASecondAndStepsAsideForLogLines) {
  engine::Log::SetEnabled(true);
  Terminal t;
  t.line.Update(StatusFigures{"Checking", "", 0});
  t.now += std::chrono::milliseconds(50);
  t.line.Update(StatusFigures{"Checking", "1%", 0});  // too soon: not drawn
  t.now += std::chrono::milliseconds(60);
  t.line.Update(StatusFigures{"Checking", "2%", 0});
  t.line.Update(StatusFigures{"Checking", "2%", 0});
  engine::LogInfo("a log line");
  t.now += std::chrono::milliseconds(100);
  t.line.Update(StatusFigures{"Checking", "2%", 0});  // drawn again after the log line
  t.line.Update(std::nullopt);                         // the view went away: the line ends
  engine::LogInfo("after");
  t.line.Update(std::nullopt);
  EXPECT_EQ(t.out.str(),
            "\r[--------------------]  Checking\x1b[K"
            "\r[--------------------]  Checking  2%\x1b[K"
            "\r\x1b[Ka log line\n"
            "\r[--------------------]  Checking  2%\x1b[K"
            "\nafter\n");
}

TEST(StatusLineDrawing, TheLatestFiguresAreShownBeforeTheLineEnds) {
  Terminal t;
  t.line.Update(StatusFigures{"Downloading", "10%", 0.1f});
  t.now += std::chrono::milliseconds(10);
  t.line.Update(StatusFigures{"Done", "100%", 1});  // throttled, but not lost
  t.line.Finish();
  t.line.Finish();
  EXPECT_EQ(t.out.str(),
            "\r[##------------------]  Downloading  10%\x1b[K"
            "\r[####################]  Done  100%\x1b[K\n");
}

TEST(StatusLineDrawing, LinesBelowTheLogLevelLeaveTheLineInPlace) {
  engine::Log::SetEnabled(true);
  Terminal t;
  t.line.ShowLinesFrom(engine::LogKind::Warning);
  t.line.Update(StatusFigures{"Downloading", "10%", 0.1f});
  engine::LogInfo("Download progress->0.1");  // one a frame during a download: not shown
  engine::LogWarning("a warning");
  t.line.Finish();
  EXPECT_EQ(t.out.str(),
            "\r[##------------------]  Downloading  10%\x1b[K"
            "\r\x1b[Ka warning\n"
            "\r[##------------------]  Downloading  10%\x1b[K\n");
}
