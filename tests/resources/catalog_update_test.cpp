// Catalog and update operations: catalog addresses and hash, catalog switch, the bundle map, the cull
// of bundles to download in both download modes, damaged downloads, and paths that would leave the
// content cache.
#include "engine/content/integrity.h"
#include "net/download_item.h"
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

using engine::OperationStatus;
using Handle = engine::OperationHandle;

// Follows a catalog from its address through the hash check to the switch, then culls the active
// catalog to the bundles still to be fetched, downloads them and culls again. Cull returns the
// chosen locations and passes the download keys out through the optional pointer; DownloadSize and
// DownloadDependenciesAsync take those keys. Cull reads whichever catalog is active, so a test
// that means the server's calls LoadRemoteCatalog first.
class ResCatalogUpdate : public ResTest {
 protected:
  std::shared_ptr<engine::RuntimeSettings> RuntimeData() {
    auto data = res()->ALoadRuntimeData(Owner("launcher"));
    EXPECT_TRUE(StepUntil([&] { return data.IsDone(); }));
    return std::dynamic_pointer_cast<engine::RuntimeSettings>(data.Result());
  }
  // The cull of the loaded (server) catalog.
  std::vector<engine::ResourceLocationPtr> Cull(std::vector<engine::ContentKey>* keys = nullptr) {
    auto map = std::dynamic_pointer_cast<engine::ResourceLocationMap>(content().ResourceLocators().at(0));
    std::vector<engine::ResourceLocationPtr> keyList;
    // The cull has two results, the returned keys and the locations it puts into keyList. One key
    // comes back even when keyList stays empty, so "nothing to download" shows in keyList or in a
    // size of 0, not in the number of keys.
    std::vector<engine::ContentKey> update = res()->CullAndConvertValidKeyList(&map->Locations(), keyList);
    EXPECT_EQ(update.size(), 1u) << "always exactly one key";
    if (keys) *keys = update;
    return keyList;
  }
  // Fits culled locations only: BundleOptionsOf gives null for a location that is not a bundle,
  // and the result is dereferenced at once.
  static std::vector<std::string> Names(const std::vector<engine::ResourceLocationPtr>& locations) {
    std::vector<std::string> names;
    for (const auto& l : locations) names.push_back(engine::BundleOptionsOf(*l)->bundleName);
    return names;
  }
  std::int64_t DownloadSize(const std::vector<engine::ContentKey>& keys) {
    auto size = res()->GetDownloadSizeAsync(keys, Owner("launcher"));
    // The size has to be ready on return, so no frame is stepped before the result is read.
    EXPECT_TRUE(size.IsDone());
    return size.ResultAs<std::int64_t>();
  }
};

TEST_F(ResCatalogUpdate, TheRemoteCatalogIsFoundCheckedByHashAndLoadedFromTheCache) {
  bool notified = false;
  // The flag is set only by a succeeded handle, so a failed load shows up as StepUntil running out
  // of frames.
  auto data = res()->ALoadRuntimeData(Owner("launcher"), [&](const Handle& h) { notified = h.Status() == OperationStatus::Succeeded; });
  ASSERT_TRUE(StepUntil([&] { return notified; })) << "cb gets the handle in a later frame";
  auto settings = std::dynamic_pointer_cast<engine::RuntimeSettings>(data.Result());
  ASSERT_NE(settings, nullptr);

  const std::optional<std::string> remote = res()->AGetRemoteCatalogUrl(settings.get());
  EXPECT_EQ(remote, Cdn() + "/catalog_1.0.0.json");
  EXPECT_EQ(res()->AGetRemoteCatalogUrl(nullptr), std::nullopt);
  // Only the last part of the URL is kept: the server's address is dropped and catalog_1.0.0.json
  // is placed in content-cache under this engine's persistent folder.
  const std::string cached = res()->AGetCachedCatalogUrl(*remote);
  EXPECT_EQ(cached, engine_->application().persistentDataPath + "/content-cache/catalog_1.0.0.json");

  auto hash = res()->CheckCatalog(*remote, Owner("launcher"));
  ASSERT_TRUE(StepUntil([&] { return hash.IsDone(); }));
  ASSERT_EQ(hash.Status(), OperationStatus::Succeeded) << hash.Error();
  EXPECT_EQ(hash.ResultAs<engine::TextAsset>()->text(), ReadText(packed().server / "catalog_1.0.0.hash"));
  EXPECT_EQ(server_.RequestsTo("/cdn/catalog_1.0.0.hash").size(), 1u) << "the .hash beside the .json";

  // The launcher writes the downloaded catalog into the cache; the switch loads it from there.
  WriteFile(cached, ReadText(packed().server / "catalog_1.0.0.json"));
  auto updated = res()->UpdateCatalogs(cached, Owner("launcher"));
  ASSERT_TRUE(StepUntil([&] { return updated.IsDone(); }));
  ASSERT_EQ(updated.Status(), OperationStatus::Succeeded) << updated.Error();
  ASSERT_EQ(content().ResourceLocators().size(), 1u) << "the built-in catalog was removed";
  EXPECT_FALSE(content().Locate(kMain).empty());

  // The three are the runtime data, the hash check and the catalog update, all filed under
  // "launcher". One AUnload releases them together, and the local copy `updated` turns invalid
  // because validity belongs to the operation, not to the copy.
  EXPECT_EQ(res()->m_dictObjectAssets.at(Owner("launcher")).size(), 3u);
  res()->AUnload(Owner("launcher"));
  EXPECT_FALSE(updated.IsValid());
}

TEST_F(ResCatalogUpdate, CachedCatalogNamesThatLeaveTheCacheAreRefused) {
  // What follows the last slash would become the file name: a parent step, nothing at all, a name
  // with backslashes, which Windows takes as separators, and a name in braces.
  for (const std::string url : {"https://cdn.example/..", "https://cdn.example/", "https://cdn.example/a\\..\\..\\x.json",
                                "https://cdn.example/{engine.ContentRuntimePath}"}) {
    // Cleared on each pass so that the message found below belongs to this address.
    log_->Clear();
    EXPECT_EQ(res()->AGetCachedCatalogUrl(url), "") << url;
    EXPECT_TRUE(log_->Contains("Refused cached catalog path for " + url)) << url;
  }
}

TEST_F(ResCatalogUpdate, TheBundleMapIsBuiltOnceByStableName) {
  // The fixture built it from the package catalog: its local bundles by stable name.
  const auto& map = res()->AssetBundleMap();
  EXPECT_EQ(map.size(), 3u);
  ASSERT_TRUE(map.contains("text.bundle"));
  // The text passed in is ignored once a map exists. The same object with the same 3 entries shows
  // that the first build wins.
  EXPECT_EQ(&res()->GetAssetBundleMap(ReadText(packed().server / "catalog_1.0.0.json")), &map) << "never rebuilt";
  EXPECT_EQ(map.size(), 3u);

  // Dropping the map makes the next call parse again. `map` refers to what is dropped here, so it
  // must not be read after this line.
  res()->m_assetBundleMap.reset();
  // The parse failure reaches the caller as an exception, but reading the map afterwards gives an
  // empty one and does not throw.
  EXPECT_THROW(res()->GetAssetBundleMap(std::string("not a catalog")), std::runtime_error);
  EXPECT_TRUE(res()->AssetBundleMap().empty()) << "stays empty for the run";

  // Two keys that differ only in their hash suffix are one entry.
  res()->m_assetBundleMap.reset();
  engine::ContentCatalogData two;
  for (const char* hash : {"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"}) {
    engine::BundleRequestOptions options;
    // The hash is the only option that differs between the two entries, so it tells below which of
    // them survived.
    options.hash = hash;
    options.bundleName = "ui.bundle";
    two.entries.push_back({std::string("ui_") + hash + ".bundle", "x", engine::kAssetBundleProviderId, engine::ResourceType::AssetBundle, {}, options});
  }
  const auto& built = res()->GetAssetBundleMap(two.ToJson());
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(engine::BundleOptionsOf(*built.at("ui.bundle"))->hash, "fedcba9876543210fedcba9876543210") << "the later one";
}

TEST_F(ResCatalogUpdate, TheEngineDownloadCullsToBundlesNotInTheBundleCache) {
  SetCustomDownloader(false);
  LoadRemoteCatalog();
  const auto scripts = BundleOf(kMain);
  // The cache files a bundle under its name and version together. This is the version the catalog
  // asks for; `old` below is another entry under the same name.
  const engine::Hash128 version = *scripts.bundle->CacheVersion();
  engine::BundleCache& cache = engine::BundleCache::Default();
  const engine::Hash128 old = *engine::Hash128::Parse("0123456789abcdef0123456789abcdef");
  // Three bytes will do for the outdated entry, since only its presence is checked and it is never
  // loaded.
  ASSERT_TRUE(cache.Store("scripts.bundle", old, std::vector<std::uint8_t>{1, 2, 3}));

  std::vector<engine::ContentKey> keys;
  // Culling is not a pure query: besides choosing bundles it removes outdated versions from the
  // cache.
  EXPECT_EQ(Names(Cull(&keys)), std::vector<std::string>{"scripts.bundle"}) << "package bundles need no download";
  EXPECT_FALSE(cache.Has("scripts.bundle", old)) << "older cached versions go first";
  EXPECT_EQ(DownloadSize(keys), scripts.bundle->bundleSize);

  // Real progress is 0 or more, so -1 means that the callback has not run yet.
  float progress = -1;
  auto download = res()->DownloadDependenciesAsync(keys, Owner("launcher"), [&](const Handle& h) { progress = h.PercentComplete(); });
  ASSERT_TRUE(StepUntil([&] { return progress >= 0; }));
  EXPECT_EQ(download.Status(), OperationStatus::Succeeded) << download.Error();
  EXPECT_EQ(progress, 1.0f);
  ASSERT_TRUE(cache.Has("scripts.bundle", version));

  EXPECT_TRUE(Cull(&keys).empty()) << "cached at the right version: not culled in";
  EXPECT_TRUE(cache.Has("scripts.bundle", version)) << "and its cached version stays";
  EXPECT_EQ(DownloadSize(keys), 0);
}

TEST_F(ResCatalogUpdate, TheCustomDownloaderCullsToServerBundlesItDoesNotHold) {
  // With the switch on, the files held by the download manager decide what is missing, not the
  // engine's BundleCache.
  SetCustomDownloader(true);
  LoadRemoteCatalog();
  std::vector<engine::ResourceLocationPtr> keyList = Cull();
  ASSERT_EQ(Names(keyList), std::vector<std::string>{"scripts.bundle"}) << "package addresses are left out";

  const auto* options = engine::BundleOptionsOf(*keyList[0]);
  // The manager's file is found again by URL and hash, so the item uses the bundle's server
  // address and the catalog's hash.
  auto item = std::make_shared<Common::Utils::DownloadItem>(Cdn() + "/scripts.bundle", "", options->hash, options->crc, options->bundleSize);
  auto batch = Common::Utils::Downloader::CreateDownload({item});
  ASSERT_TRUE(StepUntil([&] { return batch.IsDone(); }));
  ASSERT_TRUE(batch.IsSuccess());
  EXPECT_TRUE(Cull().empty()) << "an already downloaded file is left out";
}

TEST_F(ResCatalogUpdate, ABundleWithTheWrongCrcIsRefusedAndNeverCached) {
  SetCustomDownloader(false);
  LoadRemoteCatalog();
  const auto scripts = BundleOf(kMain);
  std::string damaged = ReadText(packed().server / scripts.key);
  damaged[damaged.size() / 2] ^= 0x55;
  server_.Route("/cdn/scripts.bundle", testsupport::Reply{.body = damaged});

  std::vector<engine::ContentKey> keys;
  Cull(&keys);
  auto download = res()->DownloadDependenciesAsync(keys, Owner("launcher"));
  // A failed operation is done too, so the wait ends either way and the status has to be checked
  // separately.
  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  EXPECT_EQ(download.Status(), OperationStatus::Failed);
  // A refused bundle left in the cache would count as present, and later culls would leave it out.
  EXPECT_FALSE(engine::BundleCache::Default().Has("scripts.bundle", *scripts.bundle->CacheVersion()));
  EXPECT_THROW(res()->ALoadSyncEx<engine::TextAsset>(kMain), Common::Extend::SyncLoadError);
}

TEST_F(ResCatalogUpdate, ABundleKeyThatWouldLeaveTheCacheOrPackageIsRefused) {
  // A catalog whose bundle key climbs out of the runtime path and the cache; a file waits there.
  const auto entry = BundleOf(kMain);
  auto catalog = engine::ContentCatalogData::Parse(ReadText(packed().server / "catalog_1.0.0.json"));
  // The hash suffix is dropped when the address is made, so this key leads to ../../escape.bundle,
  // the path in the log line checked below. The bundleName set in the loop climbs as well, but out
  // of the cache.
  const std::string escaping = "../../escape_" + entry.bundle->hash + ".bundle";
  for (auto& e : catalog->entries) {
    if (e.key == entry.key) {
      e.key = escaping;
      e.bundle->bundleName = "../escape.bundle";
    }
    // Dependencies are renamed along with the key. Otherwise kMain would point to a bundle the
    // catalog lacks, and the load would fail for that reason instead of the path.
    for (auto& d : e.dependencies) {
      if (d == entry.key) d = escaping;
    }
  }
  // A real bundle waits at the target, so a load that followed the path would find its file, and
  // the failure cannot be put down to a missing one.
  WriteFile(fs::path(content().RuntimePath()) / "../../escape.bundle", ReadText(packed().server / entry.bundle->bundleName));
  const std::string path = dir_.File("catalogs/evil.json").string();
  WriteFile(path, catalog->ToJson());
  // Has to come before UpdateCatalogs, which reads the catalog from this folder.
  content().AddReadableRoot(dir_.File("catalogs"));
  auto updated = res()->UpdateCatalogs(path, Owner("test"));
  ASSERT_TRUE(StepUntil([&] { return updated.IsDone(); }));
  // The switch itself succeeds; the key is refused only when a load needs the bundle.
  ASSERT_EQ(updated.Status(), OperationStatus::Succeeded) << updated.Error();

  EXPECT_THROW(res()->ALoadSyncEx<engine::TextAsset>(kMain), Common::Extend::SyncLoadError);
  EXPECT_TRUE(log_->Contains("Refused bundle path " + content().RuntimePath() + "/../../escape.bundle"));
  // The file lies two levels above the runtime path, so the test removes it itself.
  fs::remove(fs::path(content().RuntimePath()) / "../../escape.bundle");
}

}  // namespace
}  // namespace restest
