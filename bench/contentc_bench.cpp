// `contentc build` against `zip -r` of the same source tree: N groups of one 8 KiB file of
// incompressible bytes each (N = 200 and 2000), both run as child processes into a fresh output
// folder per iteration (made, and the disk brought up to date, outside the timed part). Counters:
// the child's peak resident memory ("peak_MB") and the wall time per bundle ("ms_per_bundle"),
// which stays flat when the build is linear in the number of files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/timed_child.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 8 * 1024;

fs::path BenchRoot() {
  static const fs::path root = fs::temp_directory_path() / ("contentc_bench_" + std::to_string(::getpid()));
  return root;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The source tree of `bundles` groups, made once per size and kept for the whole run.
fs::path SourceTree(int bundles) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(bundles); it != made.end()) return it->second;
  const fs::path source = BenchRoot() / ("src_" + std::to_string(bundles));
  std::mt19937_64 random(static_cast<std::uint64_t>(bundles));
  std::string groups;
  std::string bytes(kFileBytes, '\0');
  for (int i = 0; i < bundles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "b%05d", i);
    for (char& c : bytes) c = static_cast<char>(random());
    Write(source / "Assets/Data" / name / "blob.bytes", bytes);
    groups += std::string(i ? ",\n" : "") + R"({ "bundle": ")" + name + R"(", "remote": )" + (i % 2 ? "true" : "false") +
              R"(, "include": ["Assets/Data/)" + name + R"(/**"] })";
  }
  Write(source / "content.json", "{ \"version\": \"1.0.0\", \"groups\": [\n" + groups + "\n] }\n");
  Write(source / "version.txt", "return { app_ver = \"1.0.0\" }\n");
  Write(source / "build_settings.json", "{}\n");
  Write(source / "Resources/Templates/Empty.template.json", R"({"name": "Empty"})");
  return made[bundles] = source;
}

using bench::ChildRun;
using bench::RunTimedChild;

using Command = std::vector<std::string> (*)(const fs::path& source, const fs::path& out);

// CONTENTC_BENCH_BINARY names another contentc to measure (an older build, for before / after).
std::string ContentcBinary() {
  const char* other = std::getenv("CONTENTC_BENCH_BINARY");
  return other && *other ? other : CONTENTC_BINARY;
}

std::vector<std::string> ContentcBuild(const fs::path& source, const fs::path& out) {
  return {ContentcBinary(), "build", source.string(), "--package", (out / "package").string(), "--server", (out / "server").string()};
}

std::vector<std::string> ZipR(const fs::path& source, const fs::path& out) {
  return {"zip", "-r", "-q", (out / "out.zip").string(), source.string()};
}

void Build(benchmark::State& state, Command command, int bundles) {
  const fs::path source = SourceTree(bundles);
  const fs::path out = BenchRoot() / "out";
  long peak_kib = 0;
  double total = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    // contentc flushes what it wrote before it renames it into place: what the machine left unwritten
    // (the last iteration's deletions) is written out here, so that no run pays for another's.
    ::sync();
    const ChildRun run = RunTimedChild(command(source, out), BenchRoot() / "child.log");
    state.SetIterationTime(run.seconds);
    total += run.seconds;
    peak_kib = std::max(peak_kib, run.peak_kib);
  }
  fs::remove_all(out);
  state.counters["peak_MB"] = static_cast<double>(peak_kib) / 1024.0;
  state.counters["ms_per_bundle"] = total * 1000.0 / static_cast<double>(state.iterations()) / bundles;
}

// Subject and anchor of each size registered side by side so their runs interleave.
const bool kRegistered = [] {
  for (int bundles : {200, 2000}) {
    const std::string size = std::to_string(bundles);
    for (auto [name, command] : {std::pair{"contentc/build_", &ContentcBuild}, std::pair{"zip_r/build_", &ZipR}}) {
      benchmark::RegisterBenchmark((name + size).c_str(), Build, command, bundles)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

// Removes the generated trees when the run ends (the path is kept here: BenchRoot's own copy is
// destroyed first).
struct Cleanup {
  fs::path root = BenchRoot();
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
} cleanup;

}  // namespace

BENCHMARK_MAIN();
