// Child processes of the end-to-end tests: fork and exec with the output redirected, signals, waits.
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(2);

ExitStatus StatusOf(int raw) {
  if (WIFEXITED(raw)) return {.code = WEXITSTATUS(raw)};
  return {.code = -1, .signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0};
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
                           const std::filesystem::path& err) {
  if (args.empty()) throw std::runtime_error("no program to start");
  // Everything the child needs is made before fork: between fork and exec it only calls
  // async-signal-safe functions.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = out.string();
  const std::string err_path = err.string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, STDOUT_FILENO) < 0 || ::dup2(err_fd, STDERR_FILENO) < 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (status_) return;
  Signal(SIGKILL);
  int raw = 0;
  ::waitpid(pid_, &raw, 0);
}

void ChildProcess::Signal(int signal) const {
  if (!status_) ::kill(pid_, signal);
}

std::optional<ExitStatus> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!status_) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = StatusOf(raw);
    } else if (done < 0 && errno != EINTR) {
      status_ = ExitStatus{};  // not our child any more: nothing left to wait for
    } else if (std::chrono::steady_clock::now() >= end) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  return status_;
}

bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)); }

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::optional<std::string> WaitForText(const std::filesystem::path& file, const std::function<bool(const std::string&)>& done,
                                       std::chrono::milliseconds limit, const std::function<bool()>& alive) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    // Whether the writer is alive is asked before the read: a writer that wrote its last line and
    // ended is still seen to have written it.
    const bool writing = !alive || alive();
    std::string text = ReadText(file);
    if (done(text)) return text;
    if (!writing || std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace e2e
