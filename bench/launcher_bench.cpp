// Start-to-game benchmark: the update launcher taking a fresh client from CheckUpdate to the game's
// "Main.Init" with 200 remote bundles (about 5 MB) to fetch, through both download routes, against
// curl fetching the same 200 files from a loopback HTTPS server five at a time; and a warm start,
// everything cached, through both routes.
//
// The game is packed once by contentc: a remote "scripts" bundle (Main prints "Main.Init") and 199
// remote art bundles of one 25 KiB file of incompressible bytes each, plus the launcher's texts in
// the package. Each start is a new engine over its data folder and a new loopback server (a new
// process would find no open connection to reuse either), timed from CheckUpdate; the confirmation
// pop-up is confirmed in the frame it appears. Frames are stepped back to back, each as long as it
// really took, and the thread yields between them so the server's threads never wait for the CPU.
// Stepping 1/60 s per frame instead would run the game's clock hundreds of times faster than the
// wall clock, and what the launcher schedules in game time (the download manager rewrites its cache
// record, flushed to disk, at most twice a game second) would happen far more often than in a client.
//
// Cases (scripts/bench pairs them by the part after "/"):
//   fresh/<route>, curl/<route>  a fresh install from an empty data folder, and the anchor: curl
//                                --parallel --parallel-max 5 with the test authority, into an empty
//                                folder (its time includes starting the process; process_start_ms
//                                says how much that is)
//   warm_<route>                 a second start with everything cached: what the launcher's own
//                                steps cost when nothing has to be downloaded
// <route> is "content" (the server's version record says custom_downloader "false": the content
// system's own download) or "manager" ("true": the download manager). Besides the time, each start
// counts the CPU time of the frame loop's thread (client_cpu_ms), its frames, the frames that began
// with no web transfer in flight (quiet_frames: the ones the launcher's own steps take; the others
// wait for the network, and how many of those a tight loop steps depends only on how fast its
// frames are), the requests the server saw, and for a fresh install the time and frames to the
// pop-up.
// At the end the figures of each route over every run go to stderr, fresh / curl among them.
//
// LAUNCHER_BENCH_TRACE=1 prints every start's log lines with their time and frame to stderr.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/web_multi.h"
#include "tests/support/launcher_client.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

namespace {

namespace fs = std::filesystem;
namespace client = testsupport::launcher;
using Clock = std::chrono::steady_clock;

constexpr int kArtBundles = 199;  // with the scripts bundle, 200 remote bundles
constexpr std::size_t kArtBytes = 25 * 1024;
constexpr auto kStartLimit = std::chrono::seconds(60);

// The game, packed once.
struct PackedGame {
  testsupport::TempDir dir;
  fs::path src = dir.File("src");
  fs::path package = dir.File("package");
  fs::path server_folder = dir.File("server");
  std::vector<std::string> bundles;  // the remote bundle files
  double bundle_bytes = 0;

  PackedGame() {
    std::vector<client::Group> groups = {{"scripts", true, {"Assets/Scripts/**", "Assets/Configs/**"}},
                                         {"text", false, {"Assets/Res/Text/**"}}};
    for (int i = 0; i < kArtBundles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "art%03d", i);
      groups.push_back({name, true, {std::string("Assets/Art/") + name + "/**"}});
      client::WriteFile(src / "Assets/Art" / name / "Piece.bytes", client::IncompressibleBytes(kArtBytes, 2463534242u + i));
    }
    client::WriteGameTree(src, groups, "function Init() print('Main.Init') end\n");
    const std::string error = client::Pack(src, package, server_folder);
    if (!error.empty()) throw std::runtime_error("contentc: " + error);
    for (const client::Group& g : groups) {
      if (g.remote) bundles.push_back(g.bundle + ".bundle");  // the launcher asks for the stable names
    }
    for (const std::string& name : bundles) bundle_bytes += static_cast<double>(fs::file_size(server_folder / name));
  }
};

PackedGame& Game() {
  static PackedGame game;
  return game;
}

enum class Route { ContentSystem, DownloadManager };

// A new loopback server for the game, its version record choosing `route`.
std::unique_ptr<testsupport::TestServer> Serve(Route route) {
  auto server = std::make_unique<testsupport::TestServer>(testsupport::TestServer::Scheme::Https);
  client::ServeGame(*server, Game().server_folder);
  client::ServerRecord(*server,
                       route == Route::DownloadManager ? "custom_downloader = \"true\"" : "custom_downloader = \"false\"");
  return server;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Sets a flag when the game's Init prints its line.
class InitWatch {
 public:
  InitWatch()
      : id_(engine::Log::AddHandler([this](const engine::LogLine& line) { seen_ = seen_ || line.message == "Main.Init"; })) {}
  ~InitWatch() { engine::Log::RemoveHandler(id_); }
  InitWatch(const InitWatch&) = delete;
  InitWatch& operator=(const InitWatch&) = delete;
  bool seen() const { return seen_; }

 private:
  bool seen_ = false;
  int id_;
};

// With LAUNCHER_BENCH_TRACE set, every log line of every start goes to stderr after the start, with
// the milliseconds since its CheckUpdate and the frames stepped so far: where a start spends its
// time. Lines are kept in memory until then, so the trace costs the start little.
class Trace : public engine::LogSink {
 public:
  // A trace attached to the log when the environment asks for one, else nullptr.
  static std::shared_ptr<Trace> AttachWhenAsked() {
    if (!std::getenv("LAUNCHER_BENCH_TRACE")) return nullptr;
    auto trace = std::make_shared<Trace>();
    engine::Log::AddSink(trace);
    return trace;
  }
  // Detaches `trace` (when there is one) and prints its lines.
  static void Finish(const std::shared_ptr<Trace>& trace) {
    if (!trace) return;
    engine::Log::RemoveSink(trace);
    std::lock_guard<std::mutex> lock(trace->mutex_);
    for (const Line& line : trace->lines_) {
      std::fprintf(stderr, "%9.3f ms  frame %5llu  %s\n", line.milliseconds, static_cast<unsigned long long>(line.frame),
                   line.message.c_str());
    }
  }
  void Write(const engine::LogLine& line) override {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin_).count();
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({ms, frames.load(), line.message});
  }
  std::atomic<std::uint64_t> frames{0};

 private:
  struct Line {
    double milliseconds;
    std::uint64_t frame;
    std::string message;
  };
  Clock::time_point begin_ = Clock::now();
  std::mutex mutex_;
  std::vector<Line> lines_;
};

// What one start (or one curl run) took; summed over runs by Totals.
struct Figures {
  double seconds = 0;
  double client_cpu_seconds = 0;  // CPU time of the frame loop's thread (the server's threads not counted)
  double frames = 0;
  double quiet_frames = 0;   // frames that began with no web transfer in flight
  double popup_seconds = 0;  // CheckUpdate to the confirmation pop-up
  double popup_frames = 0;
  double requests = 0;  // requests the server saw

  Figures& operator+=(const Figures& other) {
    seconds += other.seconds;
    client_cpu_seconds += other.client_cpu_seconds;
    frames += other.frames;
    quiet_frames += other.quiet_frames;
    popup_seconds += other.popup_seconds;
    popup_frames += other.popup_frames;
    requests += other.requests;
    return *this;
  }
};

// An error when `server` did not see every remote bundle fetched exactly once; empty otherwise.
std::string EachBundleOnce(const testsupport::TestServer& server) {
  std::map<std::string, int> fetched;
  for (const testsupport::RecordedRequest& request : server.Requests()) {
    if (request.path.ends_with(".bundle")) ++fetched[request.path];
  }
  for (const std::string& name : Game().bundles) {
    const int times = fetched["/cdn/" + name];
    if (times != 1) return name + " was fetched " + std::to_string(times) + " times";
  }
  if (fetched.size() != Game().bundles.size()) return "bundles beyond the game's were fetched";
  return "";
}

// One start of the client, from CheckUpdate to "Main.Init".
struct Start {
  Figures figures;
  std::string error{};  // empty when the game was reached
};

// A device's frame period, for starts stepped at 60 frames a second.
constexpr std::chrono::duration<double> kFramePeriod{1.0 / 60.0};

// Starts a client over `data` against a new server for `route`. A fresh install confirms the pop-up
// and fetches every bundle once; a warm start shows no pop-up. Paced, each frame starts a frame
// period after the one before (as on a device), so `frames` counts what a player would wait.
Start StartToGame(const fs::path& data, Route route, bool fresh, bool paced = false) {
  const std::unique_ptr<testsupport::TestServer> server = Serve(route);
  Start start;
  Figures& f = start.figures;
  auto engine = std::make_unique<engine::Engine>();
  client::PrepareClient(*engine, Game().package, data, {server->Url("/serverlist")});
  InitWatch init;
  const std::shared_ptr<Trace> trace = Trace::AttachWhenAsked();
  bool confirmed = false;
  const double cpu_begin = ThreadCpuSeconds();
  const Clock::time_point begin = Clock::now();
  Clock::time_point last_frame = begin;
  client::Boot();
  while (!init.seen()) {
    if (client::PopUp()) {
      if (!fresh || confirmed) {
        start.error = "an unexpected pop-up: \"" + client::PopUpText("TxtInfo") + "\"";
        break;
      }
      f.popup_seconds = std::chrono::duration<double>(Clock::now() - begin).count();
      f.popup_frames = f.frames;
      confirmed = client::ConfirmPopUp();
    }
    if (Clock::now() - begin > kStartLimit) {
      start.error = "Main.Init did not run within a minute";
      break;
    }
    const bool quiet = engine::WebMulti::Instance().ActiveTransfers() == 0;
    const Clock::time_point now = Clock::now();
    engine->Step(std::chrono::duration<float>(now - last_frame).count());
    last_frame = now;
    f.frames += 1;
    f.quiet_frames += quiet;
    if (trace) trace->frames = static_cast<std::uint64_t>(f.frames);
    if (paced) {
      std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(kFramePeriod * f.frames));
    } else {
      std::this_thread::yield();
    }
  }
  f.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  f.client_cpu_seconds = ThreadCpuSeconds() - cpu_begin;
  f.requests = static_cast<double>(server->RequestCount());
  Trace::Finish(trace);
  if (start.error.empty() && fresh)
    start.error = confirmed ? EachBundleOnce(*server) : "no confirmation pop-up on a fresh install";
  engine->Quit();
  engine.reset();
  return start;
}

// Every measured run of one kind.
struct Totals {
  double runs = 0;
  Figures sum;

  void Add(const Figures& figures) {
    runs += 1;
    sum += figures;
  }
  void Merge(const Totals& other) {
    runs += other.runs;
    sum += other.sum;
  }
  double Mean(double Figures::*figure) const { return sum.*figure / runs; }
  double Milliseconds() const { return Mean(&Figures::seconds) * 1e3; }
};

struct RouteTotals {
  Totals fresh, curl, warm, warm_paced;
};
RouteTotals totals_by_route[2];
RouteTotals& TotalsOf(Route route) { return totals_by_route[route == Route::DownloadManager ? 1 : 0]; }

void ReportStarts(benchmark::State& state, const Totals& totals, bool fresh) {
  if (fresh) state.SetBytesProcessed(static_cast<std::int64_t>(totals.runs * Game().bundle_bytes));
  state.counters["ms"] = totals.Milliseconds();
  state.counters["client_cpu_ms"] = totals.Mean(&Figures::client_cpu_seconds) * 1e3;
  state.counters["frames"] = totals.Mean(&Figures::frames);
  state.counters["quiet_frames"] = totals.Mean(&Figures::quiet_frames);
  state.counters["requests"] = totals.Mean(&Figures::requests);
  if (fresh) {
    state.counters["to_popup_ms"] = totals.Mean(&Figures::popup_seconds) * 1e3;
    state.counters["to_popup_frames"] = totals.Mean(&Figures::popup_frames);
  }
}

// One start per iteration, timed by its own figures; a failed start ends the benchmark with its error.
template <typename StartOnce>
void TimeStarts(benchmark::State& state, Totals& totals, StartOnce start_once) {
  for (auto _ : state) {
    const Start start = start_once();
    if (!start.error.empty()) {
      state.SkipWithError(start.error.c_str());
      return;
    }
    state.SetIterationTime(start.figures.seconds);
    totals.Add(start.figures);
  }
}

void Fresh(benchmark::State& state, Route route) {
  Totals totals;
  TimeStarts(state, totals, [route] {
    testsupport::TempDir data;
    return StartToGame(data.path(), route, /*fresh=*/true);
  });
  if (totals.runs == 0) return;
  ReportStarts(state, totals, /*fresh=*/true);
  TotalsOf(route).fresh.Merge(totals);
}

void Warm(benchmark::State& state, Route route, bool paced) {
  testsupport::TempDir data;
  if (const Start install = StartToGame(data.path(), route, /*fresh=*/true); !install.error.empty()) {
    state.SkipWithError(("the install before the warm starts: " + install.error).c_str());
    return;
  }
  Totals totals;
  TimeStarts(state, totals, [&] { return StartToGame(data.path(), route, /*fresh=*/false, paced); });
  if (totals.runs == 0) return;
  ReportStarts(state, totals, /*fresh=*/false);
  (paced ? TotalsOf(route).warm_paced : TotalsOf(route).warm).Merge(totals);
}

// The anchor: curl fetching every remote bundle into an empty folder, five at a time, from one server
// for all runs (a new curl process opens new connections anyway). The route only names which pair
// it belongs to; the work is the same.
void Curl(benchmark::State& state, Route route) {
  PackedGame& game = Game();
  const std::unique_ptr<testsupport::TestServer> server = Serve(route);
  testsupport::TempDir work;
  const fs::path config = work.File("urls.txt");
  const fs::path out = work.File("out");
  {
    std::ofstream list(config);
    for (const std::string& name : game.bundles) {
      list << "url = \"" << server->Url("/cdn/" + name) << "\"\noutput = \"" << (out / name).string() << "\"\n";
    }
  }
  const std::string command = "curl --parallel --parallel-max 5 --silent --show-error --fail --cacert '" +
                              testsupport::TestServer::CaFile() + "' --config '" + config.string() + "'";
  // The time of starting curl (through the shell) alone.
  double start_seconds = 1e9;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point begin = Clock::now();
    testsupport::RunCommand("curl --version");
    start_seconds = std::min(start_seconds, std::chrono::duration<double>(Clock::now() - begin).count());
  }
  Totals totals;
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    const Clock::time_point begin = Clock::now();
    const testsupport::ProcessResult fetched = testsupport::RunCommand(command);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (fetched.exit_code != 0) {
      state.SkipWithError(("curl exited with " + std::to_string(fetched.exit_code) + ": " + fetched.err).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    totals.Add(Figures{.seconds = seconds});
  }
  if (totals.runs == 0) return;
  state.SetBytesProcessed(static_cast<std::int64_t>(totals.runs * game.bundle_bytes));
  state.counters["ms"] = totals.Milliseconds();
  state.counters["process_start_ms"] = start_seconds * 1e3;
  TotalsOf(route).curl.Merge(totals);
}

// "62.5 ms (client CPU 20.1 ms), 330 frames (6 quiet), 204 requests, over 9 starts"
std::string Describe(const Totals& t) {
  char text[200];
  std::snprintf(text, sizeof text, "%.1f ms (client CPU %.1f ms), %.0f frames (%.0f quiet), %.0f requests, over %.0f starts",
                t.Milliseconds(), t.Mean(&Figures::client_cpu_seconds) * 1e3, t.Mean(&Figures::frames),
                t.Mean(&Figures::quiet_frames), t.Mean(&Figures::requests), t.runs);
  return text;
}

// Per route, over every run of this process: the starts, curl, fresh / curl and the target.
void PrintSummary() {
  const std::pair<const char*, Route> routes[] = {{"content system", Route::ContentSystem},
                                                  {"download manager", Route::DownloadManager}};
  for (const auto& [name, route] : routes) {
    const RouteTotals& t = TotalsOf(route);
    if (t.fresh.runs > 0) {
      std::fprintf(stderr, "%s, fresh: %s; the pop-up after %.1f ms and %.0f frames\n", name, Describe(t.fresh).c_str(),
                   t.fresh.Mean(&Figures::popup_seconds) * 1e3, t.fresh.Mean(&Figures::popup_frames));
    }
    if (t.warm.runs > 0) std::fprintf(stderr, "%s, warm: %s\n", name, Describe(t.warm).c_str());
    if (t.warm_paced.runs > 0) {
      std::fprintf(stderr, "%s, warm at 60 frames a second: %s (target: under 30 frames)\n", name, Describe(t.warm_paced).c_str());
    }
    if (t.curl.runs > 0) std::fprintf(stderr, "%s, curl: %.1f ms over %.0f runs\n", name, t.curl.Milliseconds(), t.curl.runs);
    if (t.fresh.runs > 0 && t.curl.runs > 0) {
      std::fprintf(stderr, "%s: fresh / curl %.2f", name, t.fresh.Milliseconds() / t.curl.Milliseconds());
      if (t.warm.runs > 0) {
        std::fprintf(stderr, "; fresh %.1f ms against 1.3 x curl + warm = %.1f ms", t.fresh.Milliseconds(),
                     1.3 * t.curl.Milliseconds() + t.warm.Milliseconds());
      }
      std::fprintf(stderr, "\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEnabled(true);  // the launcher's lines are made as in a client; no sink keeps them
  benchmark::Initialize(&argc, argv);
  try {
    Game();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launcher_bench: %s\n", e.what());
    return 1;
  }
  // Named <implementation>/<case>: in each case the first is the subject, the others its anchors.
  auto configure = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); };
  const std::pair<const char*, Route> routes[] = {{"content", Route::ContentSystem}, {"manager", Route::DownloadManager}};
  for (const auto& [name, route] : routes) {
    configure(benchmark::RegisterBenchmark((std::string("fresh/") + name).c_str(), Fresh, route));
    configure(benchmark::RegisterBenchmark((std::string("curl/") + name).c_str(), Curl, route));
  }
  for (const auto& [name, route] : routes) {
    configure(benchmark::RegisterBenchmark((std::string("warm_") + name).c_str(), Warm, route, false));
    configure(benchmark::RegisterBenchmark((std::string("warm60_") + name).c_str(), Warm, route, true));
  }
  std::fprintf(stderr, "%zu remote bundles, %.2f MB, from the loopback HTTPS server; %u cores\n", Game().bundles.size(),
               Game().bundle_bytes / 1e6, std::thread::hardware_concurrency());
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
