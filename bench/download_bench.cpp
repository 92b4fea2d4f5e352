// Download benchmark: the download manager fetching files from the loopback test server, against the
// curl command line fetching the same files from the same server, five at a time.
//
// Both sides count server and client CPU: the server runs on threads of this process, so the download
// manager's CPU is this process's (RUSAGE_SELF), and curl's is RUSAGE_SELF (the server, this thread
// waiting) plus RUSAGE_CHILDREN (the curl process). Every iteration starts from an empty cache.
//
// Cases (<count>x<size>):
//   200x256KiB  the download manager on a tight frame loop (Step with no pause between frames, each
//               frame as long as it really took: the fastest a frame-polled client can go), curl, and
//               the download manager again with the engine log switched off.
//   200x8KiB, 2000x8KiB
//               the same for many small files (a fresh update of bundles): the cost per file must stay
//               flat from 200 to 2000 as the cache record grows.
//   paced       the download manager stepped at 60 frames per second with the rest of each frame
//               slept, as a real client does; no anchor (frames/batch shows how many frames a file
//               costs a slot).
// At the end the ratios of the download manager over curl, from every batch of both, go to stderr:
// as measured, and with curl's process start (process_start_ms) taken off each of its batches.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "engine/content/integrity.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "net/downloader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Common::Utils::DownloadItem;
using Common::Utils::Downloader;

// How many files of how many bytes a batch fetches.
struct Shape {
  int count;
  std::size_t size;

  double Bytes() const { return double(count) * double(size); }
  std::string Name() const { return std::to_string(count) + "x" + std::to_string(size / 1024) + "KiB"; }
};

constexpr Shape kLarge{200, 256 * 1024};
constexpr Shape kSmall{200, 8 * 1024};
constexpr Shape kManySmall{2000, 8 * 1024};

// The files of one shape, generated once, and the server that serves them under /cdn/.
struct Corpus {
  testsupport::TempDir folder;
  testsupport::TestServer server;
  std::vector<std::string> names;
  std::vector<std::uint32_t> crcs;

  explicit Corpus(Shape shape) {
    std::mt19937_64 random(42);
    std::vector<std::uint8_t> bytes(shape.size);
    for (int i = 0; i < shape.count; ++i) {
      for (std::size_t at = 0; at < shape.size; at += 8) {
        std::uint64_t word = random();
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&word), 8, bytes.data() + at);
      }
      char name[32];
      std::snprintf(name, sizeof name, "f%04d.bundle", i);
      names.emplace_back(name);
      crcs.push_back(engine::Crc32(bytes));
      std::ofstream(folder.File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), shape.size);
    }
    server.ServeFolder(folder.path(), "/cdn/");
  }
  std::string Url(int i) const { return server.Url("/cdn/" + names[i]); }
};

const Corpus& Files(Shape shape) {
  static std::map<std::string, std::unique_ptr<Corpus>> corpora;
  std::unique_ptr<Corpus>& corpus = corpora[shape.Name()];
  if (!corpus) corpus = std::make_unique<Corpus>(shape);
  return *corpus;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds of the calling thread: the frame loop's, without the server's threads.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of every measured batch of one benchmark run; `cpu` counts server and client,
// `client_cpu` the client alone.
struct Totals {
  double batch_bytes = 0;
  double wall = 0;
  double cpu = 0;
  double client_cpu = 0;
  double batches = 0;

  void Add(benchmark::State& state, double wall_seconds, double cpu_seconds, double client_seconds) {
    wall += wall_seconds;
    cpu += cpu_seconds;
    client_cpu += client_seconds;
    batches += 1;
    state.SetIterationTime(wall_seconds);
  }
  void Merge(const Totals& other) {
    batch_bytes = other.batch_bytes;
    wall += other.wall;
    cpu += other.cpu;
    client_cpu += other.client_cpu;
    batches += other.batches;
  }
  double Megabytes() const { return batches * batch_bytes / 1e6; }
  double MegabytesPerSecond() const { return Megabytes() / wall; }
  // The same with `seconds` taken off every batch (curl's process start).
  double MegabytesPerSecondWithout(double seconds) const { return Megabytes() / (wall - batches * seconds); }
  double CpuMillisecondsPerMegabyte() const { return cpu * 1e3 / Megabytes(); }

  void Report(benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<std::int64_t>(batches * batch_bytes));
    state.counters["MB/s"] = MegabytesPerSecond();
    state.counters["CPU_ms/MB"] = CpuMillisecondsPerMegabyte();
    state.counters["client_CPU_ms/MB"] = client_cpu * 1e3 / Megabytes();
    state.counters["cores_busy"] = cpu / wall;
  }
};

// Every batch of the download manager on the tight loop, and of curl, by shape, for the summary at
// the end; and the least time curl took to start.
std::map<std::string, Totals> downloader_batches;
std::map<std::string, Totals> curl_batches;
double curl_start_seconds = 0;

enum class Pacing { TightLoop, SixtyFps };

// One batch of the download manager as a first start: a fresh engine over a fresh persistent
// folder; false when it failed.
bool RunDownloader(benchmark::State& state, Shape shape, Pacing pacing, Totals& totals, double& frames) {
  const Corpus& files = Files(shape);
  testsupport::TempDir data;
  engine::Engine engine;  // first: what is set below belongs to it
  Game::BuildSettings settings;
  settings.content_cache_folder = "cache";
  Game::BuildSettings::Set(settings);
  Game::GameDefine::ASSETS_CDN_URL = files.server.Url("/cdn");
  engine.application().persistentDataPath = data.path().string();
  std::vector<std::shared_ptr<DownloadItem>> items;
  for (int i = 0; i < shape.count; ++i) {
    items.push_back(std::make_shared<DownloadItem>(files.Url(i), "", "h", files.crcs[i], shape.size));
  }
  constexpr auto kFrame = std::chrono::microseconds(16667);
  const double cpu_start = CpuSeconds(RUSAGE_SELF);
  const double client_start = ThreadCpuSeconds();
  const Clock::time_point start = Clock::now();
  Common::Utils::DownloadResult result = Downloader::CreateDownload(items);
  Clock::time_point next_frame = start;
  Clock::time_point last_frame = start;
  while (!result.IsDone()) {
    // Each frame is as long as the real time it took, as in a client.
    const Clock::time_point now = Clock::now();
    engine.Step(std::chrono::duration<float>(now - last_frame).count());
    last_frame = now;
    frames += 1;
    if (pacing == Pacing::SixtyFps) {
      next_frame += kFrame;
      std::this_thread::sleep_until(next_frame);
    }
    if (Clock::now() - start > std::chrono::seconds(120)) break;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds(RUSAGE_SELF) - cpu_start;
  const double client = ThreadCpuSeconds() - client_start;
  if (!result.IsSuccess()) {
    state.SkipWithError("the download manager's batch failed");
    return false;
  }
  totals.Add(state, wall, cpu, client);
  return true;
}

void DownloadManager(benchmark::State& state, Shape shape, Pacing pacing, bool log_enabled) {
  Files(shape);
  engine::Log::SetEnabled(log_enabled);
  Totals totals{.batch_bytes = shape.Bytes()};
  double frames = 0;
  for (auto _ : state) {
    if (!RunDownloader(state, shape, pacing, totals, frames)) break;
  }
  engine::Log::SetEnabled(true);
  if (totals.batches == 0) return;
  totals.Report(state);
  state.counters["frames/batch"] = frames / totals.batches;
  if (pacing == Pacing::TightLoop && log_enabled) downloader_batches[shape.Name()].Merge(totals);
}

// Runs curl with `args`, its standard output discarded; its exit code, or -1 when it could not be
// started or waited for.
int RunCurl(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Curl(benchmark::State& state, Shape shape) {
  const Corpus& files = Files(shape);
  testsupport::TempDir work;
  const std::filesystem::path config = work.File("urls.txt");
  const std::filesystem::path out = work.File("out");
  {
    std::ofstream list(config);
    for (int i = 0; i < shape.count; ++i) {
      list << "url = \"" << files.Url(i) << "\"\noutput = \"" << (out / files.names[i]).string() << "\"\n";
    }
  }
  const std::vector<std::string> args = {"curl", "--parallel", "--parallel-max", "5", "--silent", "--no-progress-meter",
                                         "--show-error", "--fail", "--config", config.string()};
  // curl's times include starting the process; this is what that alone takes.
  double start_seconds = 1e9;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    RunCurl({"curl", "--version"});
    start_seconds = std::min(start_seconds, std::chrono::duration<double>(Clock::now() - start).count());
  }
  Totals totals{.batch_bytes = shape.Bytes()};
  for (auto _ : state) {
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const double self_start = CpuSeconds(RUSAGE_SELF);
    const double children_start = CpuSeconds(RUSAGE_CHILDREN);
    const Clock::time_point start = Clock::now();
    const int code = RunCurl(args);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double client = CpuSeconds(RUSAGE_CHILDREN) - children_start;
    const double cpu = (CpuSeconds(RUSAGE_SELF) - self_start) + client;
    if (code != 0) {
      state.SkipWithError(("curl exited with " + std::to_string(code)).c_str());
      break;
    }
    totals.Add(state, wall, cpu, client);
  }
  if (totals.batches == 0) return;
  totals.Report(state);
  state.counters["process_start_ms"] = start_seconds * 1e3;
  curl_start_seconds = curl_start_seconds == 0 ? start_seconds : std::min(curl_start_seconds, start_seconds);
  curl_batches[shape.Name()].Merge(totals);
}

// The download manager over curl, from every batch of both in this run, by shape.
void PrintRatios() {
  for (const auto& [shape, manager] : downloader_batches) {
    auto curl = curl_batches.find(shape);
    if (manager.batches == 0 || curl == curl_batches.end() || curl->second.batches == 0) continue;
    const Totals& anchor = curl->second;
    std::fprintf(stderr,
                 "%s: download manager / curl over %.0f and %.0f batches: throughput %.2f (%.1f / %.1f MB/s), "
                 "%.2f with curl's start of %.1f ms taken off (%.1f MB/s); CPU per MB %.2f (%.2f / %.2f ms)\n",
                 shape.c_str(), manager.batches, anchor.batches, manager.MegabytesPerSecond() / anchor.MegabytesPerSecond(),
                 manager.MegabytesPerSecond(), anchor.MegabytesPerSecond(),
                 manager.MegabytesPerSecond() / anchor.MegabytesPerSecondWithout(curl_start_seconds),
                 curl_start_seconds * 1e3, anchor.MegabytesPerSecondWithout(curl_start_seconds),
                 manager.CpuMillisecondsPerMegabyte() / anchor.CpuMillisecondsPerMegabyte(),
                 manager.CpuMillisecondsPerMegabyte(), anchor.CpuMillisecondsPerMegabyte());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The loopback server copies every 256 KiB answer several times. With glibc's sliding thresholds
  // those copies land in fresh mappings or a just-trimmed heap as the allocator's history goes, and
  // the server's CPU per MB swings by half between runs and with the order of the cases. Fixed
  // thresholds keep its cost steady and the same for both sides.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first implementation of each case is the subject, the others
  // its anchors (scripts/bench prints the ratios).
  auto configure = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); };
  for (Shape shape : {kLarge, kSmall, kManySmall}) {
    configure(benchmark::RegisterBenchmark(("downloader/" + shape.Name()).c_str(), DownloadManager, shape,
                                           Pacing::TightLoop, true));
    configure(benchmark::RegisterBenchmark(("curl/" + shape.Name()).c_str(), Curl, shape));
  }
  configure(benchmark::RegisterBenchmark("downloader_nolog/200x256KiB", DownloadManager, kLarge, Pacing::TightLoop, false));
  configure(benchmark::RegisterBenchmark("downloader_60fps/paced", DownloadManager, kLarge, Pacing::SixtyFps, true));
  std::fprintf(stderr, "files from the loopback server; %u cores\n", std::thread::hardware_concurrency());
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  benchmark::Shutdown();
  return 0;
}
