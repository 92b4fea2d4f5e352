// What a run did, gathered while it runs and written as JSON at its end (gameclient run --report):
// how it ended, frames, wall and CPU time, web requests and bytes by update step, log lines by
// kind, and the last error line. Also watches for the first line of a kind that --fail-on names.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace gameclient {

// How a run ended, as the report and the exit code say it.
struct RunOutcome {
  int code = 0;
  std::string reason;  // "quit", "frame limit", "time-out", "update failed", "failed on a log line", ...
  std::string detail;  // the one-line reason printed, when there is one
  std::uint64_t frames = 0;
};

class RunReport {
 public:
  // `failOn`: none, or the least kind whose first line ends the run (error: errors, asserts and
  // exceptions; exception: exceptions only).
  explicit RunReport(std::optional<engine::LogKind> failOn);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // The first line that --fail-on names, once there is one.
  std::optional<std::string> failedOn() const;
  // Writes the report; false with *error when the file cannot be written.
  bool Write(const std::string& path, const RunOutcome& outcome, std::string* error) const;

 private:
  class Counter;
  std::shared_ptr<Counter> counter_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "error" → Error, "exception" → Exception; none for other names.
std::optional<engine::LogKind> FailOnKind(const std::string& name);

}  // namespace gameclient
