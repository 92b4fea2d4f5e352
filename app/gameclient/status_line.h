// The live status line of gameclient run on a terminal: the launcher's status text, progress text
// and a progress bar on one line, rewritten in place and kept out of the way of log lines.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/log.h"

namespace gameclient {

struct StatusFigures {
  std::string status;    // the status text
  std::string progress;  // the progress text
  float fraction = 0;    // the bar, 0 to 1
};

// "[#####---------------]  <status>  <progress>": a 20-cell bar (filled cells: fraction × 20,
// rounded down; fraction clamped to 0..1, not-a-number as 0), then the texts that are not empty,
// two spaces apart. Control characters (newlines among them) become spaces. The result is cut,
// on a whole character, to fit in columns − 1 terminal columns (so it never wraps; East Asian wide
// characters count two); nothing for columns < 2.
std::string FormatStatusLine(const StatusFigures& figures, int columns);

// Draws figures on a terminal as one line: "\r", the line, then erase-to-end-of-line. Redraws at
// most once per kMinInterval, and only when the line changed or a log line took its place. For its
// lifetime it adds a sink to the engine log that erases the status line and then hands the log line
// to `console` (use it instead of a console sink of one's own); the next Update draws the status
// line again. When the figures go away (Update with none) or at Finish, the latest figures
// are drawn once more and the line ends with a newline, so it stays readable above what follows.
// Safe for log lines from any thread; Update and Finish are for the main thread.
class StatusLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kMinInterval{100};

  // terminal: where the line is drawn; console: the sink that writes log lines to the same
  // terminal; columns: the terminal's width at the time of a draw.
  StatusLine(std::ostream& terminal, std::shared_ptr<engine::LogSink> console, std::function<int()> columns,
             Clock clock = std::chrono::steady_clock::now);
  ~StatusLine();  // Finish, then the sink leaves the log
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // Once a frame: the figures while their view is there, none when it is not.
  void Update(const std::optional<StatusFigures>& figures);
  // Ends a line still shown.
  void Finish();
  // Log lines below `least` are not shown and leave the status line in place (the default shows all).
  void ShowLinesFrom(engine::LogKind least) { least_ = least; }

 private:
  class Sink;
  void EraseLocked();
  void DrawLocked();
  void EndLocked();

  std::ostream& terminal_;
  std::shared_ptr<engine::LogSink> inner_;
  std::shared_ptr<Sink> sink_;
  std::function<int()> columns_;
  Clock clock_;
  std::mutex mutex_;
  std::optional<StatusFigures> latest_;  // figures of the view being shown
  std::string drawn_;                    // the line on the terminal when visible_
  bool visible_ = false;
  engine::LogKind least_ = engine::LogKind::Log;
  bool ever_drawn_ = false;  // since the view appeared
  std::chrono::steady_clock::time_point last_draw_{};
};

// The width of the terminal on standard output; 80 when it cannot be told.
int TerminalColumns();

}  // namespace gameclient
