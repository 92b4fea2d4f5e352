// Resource manager costs: record-family bookkeeping for loaded keys, record loads from package
// bundles, and synchronous keyed loads of script-sized texts — each against reading the same bytes
// straight out of the zip with libzip.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/game_define.h"
#include "engine/content/content_catalog.h"
#include "engine/content/content_system.h"
#include "engine/content/integrity.h"
#include "engine/content/package_files.h"
#include "engine/content/provider_ids.h"
#include "engine/content/text_asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time_zone.h"
#include "resources/res_manager.h"

namespace {

namespace fs = std::filesystem;
using Common::Utils::Owner;
using Common::Utils::ResManager;

constexpr int kLoadedKeys = 10000;
constexpr int kPackageBundles = 10;
constexpr int kKeysPerPackageBundle = 100;
constexpr int kScripts = 100;

std::string KeyName(const char* folder, int i) {
  char name[64];
  std::snprintf(name, sizeof name, "Assets/%s/K%05d.txt", folder, i);
  return name;
}

// Script-like text of `bytes` bytes (varied, so it compresses like source code does).
std::string ScriptText(int seed, std::size_t bytes) {
  std::string text;
  for (int line = 0; text.size() < bytes; ++line) {
    text += "local value_" + std::to_string(seed) + "_" + std::to_string(line) + " = self:Compute(" + std::to_string(line * 7919 % 1000) +
            ", \"" + std::to_string(seed * 31 + line) + "\")\n";
  }
  text.resize(bytes);
  return text;
}

struct Bundle {
  std::string stable;  // "scripts.bundle"
  std::string file;    // "scripts_<md5>.bundle"
  std::vector<std::string> keys;
};

// Writes one bundle (deflated zip) under both its names and adds its catalog entries.
Bundle WriteBundle(const fs::path& aa, const std::string& group, const std::vector<std::pair<std::string, std::string>>& assets,
                   engine::ContentCatalogData& catalog) {
  const fs::path scratch = aa / (group + ".tmp");
  int error = 0;
  zip_t* zip = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open failed");
  for (const auto& [key, text] : assets) {
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (!source || zip_file_add(zip, key.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add failed");
  }
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
  std::ifstream in(scratch, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string hash = engine::Md5Hex(bytes);
  Bundle bundle{group + ".bundle", group + "_" + hash + ".bundle", {}};
  fs::copy_file(scratch, aa / bundle.file, fs::copy_options::overwrite_existing);
  fs::rename(scratch, aa / bundle.stable);
  // A package's bundles are older than the run that opens them; a file modified in the last
  // seconds has its CRC checked at every open.
  for (const std::string& name : {bundle.file, bundle.stable}) {
    fs::last_write_time(aa / name, fs::last_write_time(aa / name) - std::chrono::hours(1));
  }

  engine::CatalogEntry entry;
  entry.key = bundle.file;
  entry.internalId = std::string("{") + engine::kRuntimePathProperty + "}/" + bundle.file;
  entry.provider = engine::kAssetBundleProviderId;
  entry.type = engine::ResourceType::AssetBundle;
  engine::BundleRequestOptions options;
  options.hash = hash;
  options.crc = engine::Crc32(bytes);
  options.bundleName = bundle.stable;
  options.bundleSize = static_cast<std::int64_t>(bytes.size());
  entry.bundle = options;
  catalog.entries.push_back(entry);
  for (const auto& [key, text] : assets) {
    catalog.entries.push_back({key, key, engine::kBundledAssetProviderId, engine::ResourceType::TextAsset, {bundle.file}, std::nullopt});
    bundle.keys.push_back(key);
  }
  return bundle;
}

// A package with the benchmark's bundles, an engine over it and the resource manager ready.
struct Ground {
  fs::path root;
  std::unique_ptr<engine::Engine> engine;
  Bundle loaded;                 // kLoadedKeys small texts in one bundle
  std::vector<Bundle> package;   // kPackageBundles × kKeysPerPackageBundle texts
  Bundle scripts;                // kScripts texts of 2-20 KB
  std::vector<std::string> scriptTexts;

  Ground() {
    char pattern[] = "/tmp/res-bench-XXXXXX";
    root = mkdtemp(pattern);
    const fs::path aa = root / "package" / "aa";
    fs::create_directories(aa);
    engine::ContentCatalogData catalog;
    catalog.locatorId = "builtin_bench";

    std::vector<std::pair<std::string, std::string>> assets;
    for (int i = 0; i < kLoadedKeys; ++i) assets.emplace_back(KeyName("Loaded", i), "text " + std::to_string(i));
    loaded = WriteBundle(aa, "loaded", assets, catalog);
    for (int b = 0; b < kPackageBundles; ++b) {
      assets.clear();
      for (int i = 0; i < kKeysPerPackageBundle; ++i) {
        assets.emplace_back(KeyName(("Package" + std::to_string(b)).c_str(), i), ScriptText(b * 1000 + i, 1024));
      }
      package.push_back(WriteBundle(aa, "package" + std::to_string(b), assets, catalog));
    }
    assets.clear();
    for (int i = 0; i < kScripts; ++i) {
      scriptTexts.push_back(ScriptText(i, 2048 + static_cast<std::size_t>(i) * 18432 / (kScripts - 1)));
      assets.emplace_back(KeyName("Scripts", i), scriptTexts.back());
    }
    scripts = WriteBundle(aa, "scripts", assets, catalog);

    const std::string catalog_text = catalog.ToJson();
    std::ofstream(aa / "catalog.json", std::ios::binary) << catalog_text;
    engine::RuntimeSettings settings;
    settings.contentVersion = "1.0.0";
    settings.AddCatalog("BuiltinCatalog", std::string("{") + engine::kRuntimePathProperty + "}/catalog.json", engine::kFileDataProviderId,
                        engine::ResourceType::ContentCatalog);
    std::ofstream(aa / "settings.json", std::ios::binary) << settings.ToJson();

    engine::Log::SetEnabled(false);
    engine = std::make_unique<engine::Engine>();
    engine->packageFiles().SetRoot(root / "package");
    engine->application().persistentDataPath = (root / "data").string();
    Common::Extend::KeyedAssetsEx::Init();
    Common::Extend::KeyedAssetsEx::InstallTransformFunc();
    auto init = engine::ContentSystem::Instance().InitializeAsync();
    if (init.Status() != engine::OperationStatus::Succeeded) throw std::runtime_error("initialisation failed: " + init.Error());
    ResManager::Instance()->GetAssetBundleMap(catalog_text);
  }
  ~Ground() {
    engine.reset();  // the content system and the resource manager go with it
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path BundlePath(const Bundle& b) const { return root / "package" / "aa" / b.stable; }
  // Runs frames (the scheduler's start call, then the frame) until `done` holds.
  template <typename F>
  void RunUntil(F done) {
    while (!done()) {
      ResManager::Instance()->OnUpdate();
      engine->Step(0.02f);
    }
  }
};

Ground& TheGround() {
  static Ground ground;
  return ground;
}

// Reads one entry of an open archive into a string, as a text asset holds it.
std::string ReadEntry(zip_t* zip, const std::string& name) {
  zip_stat_t stat;
  zip_stat(zip, name.c_str(), 0, &stat);
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
  zip_fread(file, bytes.data(), bytes.size());
  zip_fclose(file);
  return bytes;
}

// ---- Record-family bookkeeping for keys that are loaded already ----

void RecordLoaded(benchmark::State& state, std::size_t distinct) {
  Ground& g = TheGround();
  ResManager* res = ResManager::Instance();
  int delivered = 0;
  for (const std::string& key : g.loaded.keys) res->ALoadAsync(key, Owner("holder"), [&](const engine::OperationHandle&) { ++delivered; });
  g.RunUntil([&] { return delivered == kLoadedKeys; });
  const Owner owner("request");
  std::size_t i = 0;
  for (auto _ : state) {
    res->ALoadAsync(g.loaded.keys[i], owner, [&](const engine::OperationHandle& h) { benchmark::DoNotOptimize(h); });
    res->AUnload(owner);
    if (++i == distinct) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  res->AUnload(Owner("holder"));
}
void Record_loaded_10k(benchmark::State& state) { RecordLoaded(state, kLoadedKeys); }
BENCHMARK(Record_loaded_10k)->Name("Record/loaded_10k");
// The same requests cycling over 100 of the keys: what the bookkeeping costs when it stays in cache.
void Record_loaded_100(benchmark::State& state) { RecordLoaded(state, 100); }
BENCHMARK(Record_loaded_100)->Name("Record/loaded_100");

// ---- Record loads of 1 000 keys from package bundles, delivered and unloaded ----

void Record_package_1k(benchmark::State& state) {
  Ground& g = TheGround();
  ResManager* res = ResManager::Instance();
  const Owner owner("batch");
  for (auto _ : state) {
    int delivered = 0;
    for (const Bundle& b : g.package) {
      for (const std::string& key : b.keys) res->ALoadAsync(key, owner, [&](const engine::OperationHandle& h) { delivered += h.Result() != nullptr; });
    }
    g.RunUntil([&] { return delivered == kPackageBundles * kKeysPerPackageBundle; });
    res->AUnload(owner);
  }
  state.SetItemsProcessed(state.iterations() * kPackageBundles * kKeysPerPackageBundle);
}
BENCHMARK(Record_package_1k)->Name("Record/package_1k")->Unit(benchmark::kMicrosecond);

void libzip_package_1k(benchmark::State& state) {
  Ground& g = TheGround();
  for (auto _ : state) {
    for (const Bundle& b : g.package) {
      int error = 0;
      zip_t* zip = zip_open(g.BundlePath(b).c_str(), ZIP_RDONLY, &error);
      for (const std::string& key : b.keys) benchmark::DoNotOptimize(ReadEntry(zip, key));
      zip_discard(zip);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPackageBundles * kKeysPerPackageBundle);
}
BENCHMARK(libzip_package_1k)->Name("libzip/package_1k")->Unit(benchmark::kMicrosecond);

// ---- Synchronous loads of script texts (2-20 KB), the bundle held open (warm) or not (cold) ----

// The script whose size is closest to `bytes`.
int ScriptOfSize(const Ground& g, std::size_t bytes) {
  int best = 0;
  for (int i = 0; i < kScripts; ++i) {
    auto distance = [&](int j) { return g.scriptTexts[j].size() > bytes ? g.scriptTexts[j].size() - bytes : bytes - g.scriptTexts[j].size(); };
    if (distance(i) < distance(best)) best = i;
  }
  return best;
}

void SyncLoad(benchmark::State& state, bool warm) {
  Ground& g = TheGround();
  ResManager* res = ResManager::Instance();
  const int script = ScriptOfSize(g, static_cast<std::size_t>(state.range(0)));
  const std::string& key = g.scripts.keys[script];
  // Warm: another script of the bundle stays loaded, so the bundle stays open.
  if (warm) res->ALoadSyncEx<engine::TextAsset>(g.scripts.keys[script == 0 ? 1 : 0], Owner("holder"));
  for (auto _ : state) {
    std::shared_ptr<engine::TextAsset> text = res->ALoadSyncEx<engine::TextAsset>(key);
    benchmark::DoNotOptimize(text->text());
    res->AUnload(key);
  }
  res->AUnload(Owner("holder"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g.scriptTexts[script].size()));
}

void LibzipRead(benchmark::State& state, bool warm) {
  Ground& g = TheGround();
  const int script = ScriptOfSize(g, static_cast<std::size_t>(state.range(0)));
  const std::string& key = g.scripts.keys[script];
  const std::string path = g.BundlePath(g.scripts).string();
  int error = 0;
  zip_t* open = warm ? zip_open(path.c_str(), ZIP_RDONLY, &error) : nullptr;
  for (auto _ : state) {
    zip_t* zip = warm ? open : zip_open(path.c_str(), ZIP_RDONLY, &error);
    benchmark::DoNotOptimize(ReadEntry(zip, key));
    if (!warm) zip_discard(zip);
  }
  if (open) zip_discard(open);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g.scriptTexts[script].size()));
}

void ALoadSyncEx_warm(benchmark::State& state) { SyncLoad(state, true); }
void libzip_warm(benchmark::State& state) { LibzipRead(state, true); }
void ALoadSyncEx_cold(benchmark::State& state) { SyncLoad(state, false); }
void libzip_cold(benchmark::State& state) { LibzipRead(state, false); }

}  // namespace

// Names are <implementation>/<case>: the subject first, then its anchor.
BENCHMARK(ALoadSyncEx_warm)->Name("ALoadSyncEx/warm")->Arg(2048)->Arg(8192)->Arg(20480);
BENCHMARK(libzip_warm)->Name("libzip/warm")->Arg(2048)->Arg(8192)->Arg(20480);
BENCHMARK(ALoadSyncEx_cold)->Name("ALoadSyncEx/cold")->Arg(2048)->Arg(8192)->Arg(20480);
BENCHMARK(libzip_cold)->Name("libzip/cold")->Arg(2048)->Arg(8192)->Arg(20480);

int main(int argc, char** argv) {
  // Before any thread starts (setenv is not thread-safe), as the tools do: with TZ unset, every
  // archive open would re-read the system's zone file once per entry.
  engine::FixTimeZone();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
