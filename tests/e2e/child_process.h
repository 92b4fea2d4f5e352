// A command-line tool started as a child process of a test: its output in files, signals, and a
// bounded wait for its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// How a child process ended: its exit code, or the signal that ended it.
struct ExitStatus {
  int code = -1;   // -1 when a signal ended it
  int signal = 0;  // 0 when it exited
};

class ChildProcess {
 public:
  // Starts the program at args[0] with the rest as its arguments (no shell in between); standard
  // output goes to `out`, standard error to `err` (both created or emptied). Throws
  // std::runtime_error when it cannot start.
  ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err);
  // A child still running is killed (SIGKILL) and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal) const;
  // Waits up to `limit` for the child to end; none when it is still running then. Once it ended,
  // every later call gives the same status at once.
  std::optional<ExitStatus> Wait(std::chrono::milliseconds limit);
  bool Running();

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

// Asks `done` every few milliseconds until it holds (true) or `limit` passed (false).
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Reads `file` every few milliseconds until `done` holds for its text; the last text read, or none
// once `limit` passed (or `alive` turned false) without it. `alive` lets a wait end early when the
// process that writes the file is gone.
std::optional<std::string> WaitForText(const std::filesystem::path& file, const std::function<bool(const std::string&)>& done,
                                       std::chrono::milliseconds limit, const std::function<bool()>& alive = {});

std::string ReadText(const std::filesystem::path& file);

}  // namespace e2e
