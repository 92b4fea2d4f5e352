// Start-to-game benchmark: the update launcher taking a fresh client from CheckUpdate to the game's
// "Main.Init" with remote bundles to fetch, through both download routes, against curl fetching the
// same files from a loopback HTTPS server five at a time; and a warm start, everything cached,
// through both routes.
//
// Each game is packed by contentc the first time a case asks for it (so filtering to one case packs
// only its game): a remote "scripts" bundle (Main prints "Main.Init") and remote art bundles of one
// file of incompressible bytes each, plus the launcher's texts in the package. Each start is a new
// engine over its data folder and a new loopback server (a new process would find no open
// connection to reuse either), timed from CheckUpdate; the confirmation pop-up is confirmed in the
// frame it appears. Frames are stepped back to back, each as long as it really took, and the thread
// yields between them so the server's threads never wait for the CPU. Stepping 1/60 s per frame
// instead would run the game's clock hundreds of times faster than the wall clock, and what the
// launcher schedules in game time would happen far more often than in a client.
//
// Cases (scripts/bench pairs them by the part after "/"):
//   fresh/<case>, curl/<case>  a fresh install from an empty data folder, and the anchor: curl
//                              --parallel --parallel-max 5 with the test authority, into an empty
//                              folder (its time includes starting the process; process_start_ms
//                              says how much that is)
//     <route>                  200 bundles of 25 KiB
//     <route>_200, <route>_2000  200 and 2000 bundles of 8 KiB: ms_per_bundle should not grow
//     <route>_latency50        200 bundles of 25 KiB from a server that waits 50 ms before every
//                              answer. Here curl makes the requests the launcher must make, in the
//                              order it must: the server list, the version record, the catalog
//                              hash and the catalog one after another (one curl process, one
//                              connection), then the bundles five at a time (a second process);
//                              process_start_ms is then the start of both processes. So both sides
//                              pay the same metadata round trips, and the ratio shows what the
//                              launcher adds to them.
//   fresh60_<route>            a fresh install of 200 bundles of 25 KiB stepped at 60 frames a
//                              second, as on a device: frames counts what a player waits
//   warm_<route>               a second start with everything cached: what the launcher's own
//                              steps cost when nothing has to be downloaded
//   warm60_<route>             the same stepped at 60 frames a second
// <route> is "content" (the server's version record says custom_downloader "false": the content
// system's own download) or "manager" ("true": the download manager). Besides the time, each start
// counts the CPU time of the frame loop's thread (client_cpu_ms), its frames, the frames that began
// with no web transfer in flight (quiet_frames: the ones the launcher's own steps take; the others
// wait for the network, and how many of those a tight loop steps depends only on how fast its
// frames are), the requests the server saw, and for a fresh install the time and frames to the
// pop-up.
// At the end the figures of each case over every run go to stderr, fresh / curl among them.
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

constexpr auto kStartLimit = std::chrono::seconds(60);

// How many remote bundles a game has and how big each art bundle's file is.
struct Shape {
  int bundles;
  std::size_t art_bytes;
  friend auto operator<=>(const Shape&, const Shape&) = default;
};

// A game, packed into a package and a server folder.
struct PackedGame {
  testsupport::TempDir dir;
  fs::path src = dir.File("src");
  fs::path package = dir.File("package");
  fs::path server_folder = dir.File("server");
  std::vector<std::string> bundles;  // the remote bundle files
  std::vector<std::string> catalog_files;  // the catalog and its hash on the server, hash first
  double bundle_bytes = 0;

  explicit PackedGame(Shape shape) {
    std::vector<client::Group> groups = {{"scripts", true, {"Assets/Scripts/**", "Assets/Configs/**"}},
                                         {"text", false, {"Assets/Res/Text/**"}}};
    for (int i = 0; i + 1 < shape.bundles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "art%04d", i);
      groups.push_back({name, true, {std::string("Assets/Art/") + name + "/**"}});
      client::WriteFile(src / "Assets/Art" / name / "Piece.bytes",
                        client::IncompressibleBytes(shape.art_bytes, 2463534242u + static_cast<std::uint32_t>(i)));
    }
    client::WriteGameTree(src, groups, "function Init() print('Main.Init') end\n");
    const Clock::time_point begin = Clock::now();
    const std::string error = client::Pack(src, package, server_folder);
    if (!error.empty()) throw std::runtime_error("contentc: " + error);
    const double pack_seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (const client::Group& g : groups) {
      if (g.remote) bundles.push_back(g.bundle + ".bundle");  // the launcher asks for the stable names
    }
    for (const std::string& name : bundles) bundle_bytes += static_cast<double>(fs::file_size(server_folder / name));
    for (const char* extension : {".hash", ".json"}) {
      for (const auto& entry : fs::directory_iterator(server_folder)) {
        if (entry.path().extension() == extension) catalog_files.push_back(entry.path().filename().string());
      }
    }
    std::fprintf(stderr, "packed %zu remote bundles, %.2f MB, in %.1f s\n", bundles.size(), bundle_bytes / 1e6, pack_seconds);
  }
};

// The game of `shape`, packed the first time it is asked for.
PackedGame& Game(Shape shape) {
  static std::map<Shape, std::unique_ptr<PackedGame>> games;
  std::unique_ptr<PackedGame>& game = games[shape];
  if (!game) game = std::make_unique<PackedGame>(shape);
  return *game;
}

enum class Route { ContentSystem, DownloadManager };

// One case: the route, the game and how far away the server is.
struct Case {
  std::string name;  // the part after "/"
  Route route;
  Shape shape;
  std::chrono::milliseconds latency{0};

  PackedGame& game() const { return Game(shape); }
};

// A new loopback server for the case's game, its version record choosing the case's route.
std::unique_ptr<testsupport::TestServer> Serve(const Case& c) {
  auto server = std::make_unique<testsupport::TestServer>(testsupport::TestServer::Scheme::Https);
  client::ServeGame(*server, c.game().server_folder);
  client::ServerRecord(*server,
                       c.route == Route::DownloadManager ? "custom_downloader = \"true\"" : "custom_downloader = \"false\"");
  server->SetLatency(c.latency);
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
std::string EachBundleOnce(const testsupport::TestServer& server, const PackedGame& game) {
  std::map<std::string, int> fetched;
  for (const testsupport::RecordedRequest& request : server.Requests()) {
    if (request.path.ends_with(".bundle")) ++fetched[request.path];
  }
  for (const std::string& name : game.bundles) {
    const int times = fetched["/cdn/" + name];
    if (times != 1) return name + " was fetched " + std::to_string(times) + " times";
  }
  if (fetched.size() != game.bundles.size()) return "bundles beyond the game's were fetched";
  return "";
}

// One start of the client, from CheckUpdate to "Main.Init".
struct Start {
  Figures figures;
  std::string error{};  // empty when the game was reached
};

// A device's frame period, for starts stepped at 60 frames a second.
constexpr std::chrono::duration<double> kFramePeriod{1.0 / 60.0};

// Starts a client over `data` against a new server for the case. A fresh install confirms the pop-up
// and fetches every bundle once; a warm start shows no pop-up. Paced, each frame starts a frame
// period after the one before (as on a device), so `frames` counts what a player would wait.
Start StartToGame(const fs::path& data, const Case& c, bool fresh, bool paced = false) {
  const std::unique_ptr<testsupport::TestServer> server = Serve(c);
  Start start;
  Figures& f = start.figures;
  auto engine = std::make_unique<engine::Engine>();
  client::PrepareClient(*engine, c.game().package, data, {server->Url("/serverlist")});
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
    start.error = confirmed ? EachBundleOnce(*server, c.game()) : "no confirmation pop-up on a fresh install";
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

// Every kind of run of one case.
struct CaseTotals {
  Totals fresh, fresh_paced, curl, warm, warm_paced;
};
std::map<std::string, CaseTotals> totals_by_case;  // by Case::name
CaseTotals& TotalsOf(const Case& c) { return totals_by_case[c.name]; }

void ReportStarts(benchmark::State& state, const Case& c, const Totals& totals, bool fresh) {
  if (fresh) state.SetBytesProcessed(static_cast<std::int64_t>(totals.runs * c.game().bundle_bytes));
  state.counters["ms"] = totals.Milliseconds();
  state.counters["client_cpu_ms"] = totals.Mean(&Figures::client_cpu_seconds) * 1e3;
  state.counters["frames"] = totals.Mean(&Figures::frames);
  state.counters["quiet_frames"] = totals.Mean(&Figures::quiet_frames);
  state.counters["requests"] = totals.Mean(&Figures::requests);
  if (fresh) {
    state.counters["ms_per_bundle"] = totals.Milliseconds() / static_cast<double>(c.game().bundles.size());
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

void Fresh(benchmark::State& state, const Case& c, bool paced) {
  Totals totals;
  TimeStarts(state, totals, [&] {
    testsupport::TempDir data;
    return StartToGame(data.path(), c, /*fresh=*/true, paced);
  });
  if (totals.runs == 0) return;
  ReportStarts(state, c, totals, /*fresh=*/true);
  (paced ? TotalsOf(c).fresh_paced : TotalsOf(c).fresh).Merge(totals);
}

void Warm(benchmark::State& state, const Case& c, bool paced) {
  testsupport::TempDir data;
  if (const Start install = StartToGame(data.path(), c, /*fresh=*/true); !install.error.empty()) {
    state.SkipWithError(("the install before the warm starts: " + install.error).c_str());
    return;
  }
  Totals totals;
  TimeStarts(state, totals, [&] { return StartToGame(data.path(), c, /*fresh=*/false, paced); });
  if (totals.runs == 0) return;
  ReportStarts(state, c, totals, /*fresh=*/false);
  (paced ? TotalsOf(c).warm_paced : TotalsOf(c).warm).Merge(totals);
}

// A curl command fetching what `config` lists, `parallel` at a time, with the test authority.
std::string CurlCommand(const fs::path& config, int parallel) {
  return "curl --parallel --parallel-max " + std::to_string(parallel) + " --silent --show-error --fail --cacert '" +
         testsupport::TestServer::CaFile() + "' --config '" + config.string() + "'";
}

// Writes a curl config fetching each of `targets` on `server` into `out`.
void WriteCurlConfig(const fs::path& config, const testsupport::TestServer& server, const std::vector<std::string>& targets,
                     const fs::path& out) {
  std::ofstream list(config);
  for (const std::string& target : targets) {
    list << "url = \"" << server.Url(target) << "\"\noutput = \"" << (out / fs::path(target).filename()).string() << "\"\n";
  }
}

// The anchor: curl fetching every remote bundle into an empty folder, five at a time, from one server
// for all runs (a new curl process opens new connections anyway). With latency, the requests the
// launcher makes before the bundles come first, one after another (see the header). The route only
// names which pair it belongs to; the work is the same.
void Curl(benchmark::State& state, const Case& c) {
  PackedGame& game = c.game();
  const std::unique_ptr<testsupport::TestServer> server = Serve(c);
  testsupport::TempDir work;
  const fs::path out = work.File("out");
  std::vector<std::string> bundle_targets;
  for (const std::string& name : game.bundles) bundle_targets.push_back("/cdn/" + name);
  WriteCurlConfig(work.File("bundles.txt"), *server, bundle_targets, out);
  std::vector<std::string> commands;
  if (c.latency.count() > 0) {
    std::vector<std::string> metadata = {"/serverlist", "/cdn/version.txt"};
    for (const std::string& name : game.catalog_files) metadata.push_back("/cdn/" + name);
    WriteCurlConfig(work.File("metadata.txt"), *server, metadata, out);
    commands.push_back(CurlCommand(work.File("metadata.txt"), 1));
  }
  commands.push_back(CurlCommand(work.File("bundles.txt"), 5));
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
    std::string failure;
    for (const std::string& command : commands) {
      const testsupport::ProcessResult fetched = testsupport::RunCommand(command);
      if (fetched.exit_code != 0) {
        failure = "curl exited with " + std::to_string(fetched.exit_code) + ": " + fetched.err;
        break;
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      break;
    }
    state.SetIterationTime(seconds);
    totals.Add(Figures{.seconds = seconds});
  }
  if (totals.runs == 0) return;
  state.SetBytesProcessed(static_cast<std::int64_t>(totals.runs * game.bundle_bytes));
  state.counters["ms"] = totals.Milliseconds();
  state.counters["ms_per_bundle"] = totals.Milliseconds() / static_cast<double>(game.bundles.size());
  state.counters["process_start_ms"] = start_seconds * 1e3 * static_cast<double>(commands.size());
  TotalsOf(c).curl.Merge(totals);
}

// "62.5 ms (client CPU 20.1 ms), 330 frames (6 quiet), 204 requests, over 9 starts"
std::string Describe(const Totals& t) {
  char text[200];
  std::snprintf(text, sizeof text, "%.1f ms (client CPU %.1f ms), %.0f frames (%.0f quiet), %.0f requests, over %.0f starts",
                t.Milliseconds(), t.Mean(&Figures::client_cpu_seconds) * 1e3, t.Mean(&Figures::frames),
                t.Mean(&Figures::quiet_frames), t.Mean(&Figures::requests), t.runs);
  return text;
}

// Per case, over every run of this process: the starts, curl, fresh / curl and the target.
void PrintSummary() {
  for (const auto& [name, t] : totals_by_case) {
    const char* label = name.c_str();
    if (t.fresh.runs > 0) {
      std::fprintf(stderr, "%s, fresh: %s; the pop-up after %.1f ms and %.0f frames\n", label, Describe(t.fresh).c_str(),
                   t.fresh.Mean(&Figures::popup_seconds) * 1e3, t.fresh.Mean(&Figures::popup_frames));
    }
    if (t.fresh_paced.runs > 0) std::fprintf(stderr, "%s, fresh at 60 frames a second: %s\n", label, Describe(t.fresh_paced).c_str());
    if (t.warm.runs > 0) std::fprintf(stderr, "%s, warm: %s\n", label, Describe(t.warm).c_str());
    if (t.warm_paced.runs > 0) {
      std::fprintf(stderr, "%s, warm at 60 frames a second: %s (target: under 30 frames)\n", label, Describe(t.warm_paced).c_str());
    }
    if (t.curl.runs > 0) std::fprintf(stderr, "%s, curl: %.1f ms over %.0f runs\n", label, t.curl.Milliseconds(), t.curl.runs);
    if (t.fresh.runs > 0 && t.curl.runs > 0) {
      std::fprintf(stderr, "%s: fresh / curl %.2f\n", label, t.fresh.Milliseconds() / t.curl.Milliseconds());
    }
  }
}

// Registers `function` under `name` for the case, timed by the runs' own figures.
template <typename Function, typename... Args>
void Register(const std::string& name, Function function, const Args&... args) {
  benchmark::RegisterBenchmark(name.c_str(), function, args...)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEnabled(true);  // the launcher's lines are made as in a client; no sink keeps them
  benchmark::Initialize(&argc, argv);
  constexpr Shape kDefault{200, 25 * 1024};
  constexpr Shape kSmall200{200, 8 * 1024};
  constexpr Shape kSmall2000{2000, 8 * 1024};
  using namespace std::chrono_literals;
  const std::pair<const char*, Route> routes[] = {{"content", Route::ContentSystem}, {"manager", Route::DownloadManager}};
  // Named <implementation>/<case>: in each case the first is the subject, the others its anchors.
  std::vector<Case> paired;
  for (const auto& [name, route] : routes) {
    const std::string n = name;
    paired.push_back({n, route, kDefault});
    paired.push_back({n + "_200", route, kSmall200});
    paired.push_back({n + "_2000", route, kSmall2000});
    paired.push_back({n + "_latency50", route, kDefault, 50ms});
  }
  for (const Case& c : paired) {
    Register("fresh/" + c.name, Fresh, c, false);
    Register("curl/" + c.name, Curl, c);
  }
  for (const auto& [name, route] : routes) {
    const Case c{name, route, kDefault};
    Register("fresh60_" + c.name, Fresh, c, true);
    Register("warm_" + c.name, Warm, c, false);
    Register("warm60_" + c.name, Warm, c, true);
  }
  std::fprintf(stderr, "loopback HTTPS server; %u cores\n", std::thread::hardware_concurrency());
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launcher_bench: %s\n", e.what());
    return 1;
  }
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
