// A client's start: `gameclient run` of the starter game (`contentc init`, packed by contentc) for one
// frame, timed from spawning the process to its exit, against `curl --version` as the anchor: the
// start of a process of about as many shared libraries that does next to nothing. Both sides are
// processes, so their times compare as they are. Counter: the child's CPU time ("cpu_ms", user and
// system), which load on the machine stretches less than the wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/timed_child.h"

namespace {

namespace fs = std::filesystem;

using bench::ChildRun;
using bench::RunTimedChild;

// The starter game, packed once into a temp folder, with a data folder its first start has filled, so
// that every timed start is the same start.
class StarterGame {
 public:
  StarterGame() : root_(fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    const fs::path source = root_ / "game";
    RunTimedChild({CONTENTC_BINARY, "init", source.string()});
    // The starter game asks a server list on the demo's port; a server a developer runs there must
    // not answer the benchmark's client, so it asks a port nothing listens on.
    Replace(source / "build_settings.json", "127.0.0.1:8443", "127.0.0.1:1");
    RunTimedChild({CONTENTC_BINARY, "build", source.string(), "--package", package().string(), "--server",
              (root_ / "server").string()});
    RunTimedChild(Start());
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
      const ChildRun run = RunTimedChild(command);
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
