// A client's start: `gameclient run` of the starter game (`contentc init`, packed by contentc) for one
// frame, timed from spawning the process to its exit, against `curl --version` as the anchor: the
// start of a process of about as many shared libraries that does next to nothing. Both sides are
// processes, so their times compare as they are. Counter: the child's CPU time ("cpu_ms", user and
// system), which load on the machine stretches less than the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  double seconds = 0;
  double cpu_seconds = 0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs argv[0] (looked up in PATH) with stdout and stderr sent to /dev/null; throws unless it exits 0.
ChildRun RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("cannot wait for " + args[0]);
  ChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " exited with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  }
  return run;
}

// The starter game, packed once into a temp folder, with a data folder its first start has filled, so
// that every timed start is the same start.
class StarterGame {
 public:
  StarterGame() : root_(fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    const fs::path source = root_ / "game";
    RunChild({CONTENTC_BINARY, "init", source.string()});
    // The starter game asks a server list on the demo's port; a server a developer runs there must
    // not answer the benchmark's client, so it asks a port nothing listens on.
    Replace(source / "build_settings.json", "127.0.0.1:8443", "127.0.0.1:1");
    RunChild({CONTENTC_BINARY, "build", source.string(), "--package", package().string(), "--server",
              (root_ / "server").string()});
    RunChild(Start());
  }
  ~StarterGame() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::vector<std::string> Start() const {
    return {GAMECLIENT_BINARY, "run", package().string(), "--frames", "1", "--data", (root_ / "data").string(), "--quiet"};
  }

 private:
  fs::path package() const { return root_ / "package"; }

  static void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(from);
    if (at == std::string::npos) throw std::runtime_error(file.string() + " does not name " + from);
    content.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  }

  fs::path root_;
};

void TimeStarts(benchmark::State& state, const std::vector<std::string>& command) {
  double cpu_seconds = 0;
  for (auto _ : state) {
    try {
      const ChildRun run = RunChild(command);
      state.SetIterationTime(run.seconds);
      cpu_seconds += run.cpu_seconds;
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["cpu_ms"] = cpu_seconds * 1e3 / static_cast<double>(state.iterations());
}

void Gameclient(benchmark::State& state) {
  try {
    static const StarterGame game;
    TimeStarts(state, game.Start());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void CurlVersion(benchmark::State& state) { TimeStarts(state, {"curl", "--version"}); }

}  // namespace

// Named <implementation>/<case>: the client first (the subject), then its anchor.
BENCHMARK(Gameclient)->Name("gameclient/start")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CurlVersion)->Name("curl_version/start")->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
