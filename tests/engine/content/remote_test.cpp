// Content from the server over HTTPS: the remote catalog, bundles through the bundle cache with CRC
// checks, download sizes, dependency downloads and clearing the cache.
#include "engine/content/integrity.h"
#include "engine/content/text_asset.h"
#include "engine/web/web_multi.h"
#include "engine/web/web_request.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::OperationStatus;

// Drives the content system against a local test server, from the catalog to bundles in the
// on-disk cache. The fixture swaps the built-in catalog for the server's and remembers the bundle
// that holds this script, whose name, size and cache version the tests check against. Downloads
// advance only as frames are stepped, so a handle is checked right after the call and again after
// StepUntil. Server request counts and the cache state show whether a load used the network.
const std::string kScript = "Assets/Scripts/Main.txt";

// Starts a test with the server's catalog as the only locator and its script bundle not yet
// fetched.
class ContentRemote : public ContentTest {
 protected:
  // Initialisation comes first because it brings in the built-in catalog that is then cleared.
  // With that one left in place the locator count below would be 2, and the script might be
  // located through it rather than through the server's catalog.
  ContentRemote() {
    Initialize();
    // The update flow's catalog switch: drop the built-in catalog, load the server's.
    content().ClearResourceLocators();
    auto catalog = content().LoadContentCatalogAsync(server_.Url("/cdn/catalog_1.0.0.json"));
    EXPECT_FALSE(catalog.IsDone()) << "a download is never done inside the call";
    EXPECT_TRUE(StepUntil([&] { return catalog.IsDone(); }));
    EXPECT_EQ(catalog.Status(), OperationStatus::Succeeded) << catalog.Error();
    EXPECT_EQ(content().ResourceLocators().size(), 1u);
    // The script's first location names its bundle as its first dependency; that key leads to the
    // catalog entry with the bundle's name, size and version.
    bundle_ = RemoteEntry(content().Locate(kScript)[0]->Dependencies()[0]->PrimaryKey());
  }

  // Reads the result without stepping, so it relies on the size being worked out inside the call
  // from the catalog and the cache.
  std::int64_t SizeOf(const std::vector<engine::ContentKey>& keys) {
    auto size = content().GetDownloadSizeAsync(keys);
    EXPECT_TRUE(size.IsDone());
    return size.Result();
  }
  // Looks up name and version together, the same pair that gives the path of the cached file.
  bool Cached() { return engine::BundleCache::Default().Has(bundle_.bundle->bundleName, *bundle_.bundle->CacheVersion()); }
  std::string BundlePath() const { return "/cdn/" + bundle_.bundle->bundleName; }

  // The server catalog's entry for the script bundle, filled once by the constructor.
  // ManyBundlesDownloadAFewAtATime rebuilds the server folder and leaves this entry as it was.
  engine::CatalogEntry bundle_;
};

// The location is made by hand rather than looked up, with a placeholder in its address that is
// filled from a runtime property. Comparing the whole text with the digest also means the hash
// file may hold nothing else, not even a line end.
TEST_F(ContentRemote, TheCatalogHashIsFetchedAsText) {
  auto location = std::make_shared<engine::BasicResourceLocation>("hash", "{Game.GameDefine.ASSETS_CDN_URL}/catalog_1.0.0.hash",
                                                                  engine::kFileDataProviderId, engine::ResourceType::TextAsset);
  auto hash = content().LoadAssetAsync<engine::TextAsset>(location);
  ASSERT_TRUE(StepUntil([&] { return hash.IsDone(); }));
  ASSERT_TRUE(hash.Result()) << hash.Error();
  EXPECT_EQ(hash.Result()->text(), engine::Md5Hex(ReadBytes(serverFolder() / "catalog_1.0.0.json")));
}

TEST_F(ContentRemote, ARemoteBundleArrivesInALaterFrameThroughTheCache) {
  EXPECT_EQ(SizeOf({kScript}), bundle_.bundle->bundleSize);
  auto script = content().LoadAssetAsync<engine::TextAsset>(kScript);
  EXPECT_FALSE(script.IsDone());
  ASSERT_TRUE(StepUntil([&] { return script.IsDone(); }));
  ASSERT_TRUE(script.Result()) << script.Error();
  EXPECT_EQ(script.Result()->text(), "return { name = 'Main' }\n");
  EXPECT_TRUE(Cached());
  EXPECT_EQ(SizeOf({kScript}), 0) << "cached: nothing left to download";
  // Giving up the handle first keeps the next load from being answered by an asset that is still
  // held; it has to go back to the cached bundle.
  content().Release(script);

  auto again = content().LoadAssetAsync<engine::TextAsset>(kScript);
  EXPECT_TRUE(again.IsDone()) << "from the cache, inside the call";
  // One request after two loads shows that the second did not touch the network.
  EXPECT_EQ(server_.RequestsTo(BundlePath()).size(), 1u);
  content().Release(again);

  // A cached copy that went bad is dropped and fetched again.
  const fs::path cached = engine::BundleCache::Default().Path(bundle_.bundle->bundleName, *bundle_.bundle->CacheVersion());
  // Overwrites the file where it lies, so the cache still has an entry under this name and version
  // and only its content is wrong. The load has to notice that when it opens the bundle.
  WriteFile(cached, std::string("not a bundle"));
  auto repaired = content().LoadAssetAsync<engine::TextAsset>(kScript);
  EXPECT_FALSE(repaired.IsDone());
  ASSERT_TRUE(StepUntil([&] { return repaired.IsDone(); }));
  EXPECT_EQ(repaired.Status(), OperationStatus::Succeeded) << repaired.Error();
  EXPECT_EQ(ReadBytes(cached), ReadBytes(serverFolder() / bundle_.bundle->bundleName));
}

TEST_F(ContentRemote, AnEngineDestroyedMidDownloadAbortsItsTransfersAndLeavesHandlesReleasable) {
  using namespace std::chrono_literals;
  // A delay of one second keeps both replies outstanding across the two steps below, so the engine
  // is destroyed with a bundle download and a plain request in flight.
  server_.Route(BundlePath(), testsupport::Reply{.body = ReadText(serverFolder() / bundle_.bundle->bundleName), .delay = 1s});
  server_.Route("/slow", testsupport::Reply{.body = "late", .delay = 1s});
  auto script = content().LoadAssetAsync<engine::TextAsset>(kScript);
  auto request = engine::WebRequest::Get(server_.Url("/slow"));
  bool called = false;
  request->SetCompletion([&](engine::WebRequest&) { called = true; });
  request->Send();
  Step(2);
  ASSERT_FALSE(script.IsDone());
  ASSERT_FALSE(request->IsDone());

  // The two transfers end differently: the request is finished with an error its holder can read,
  // while the content handle stays at None because the system that would complete it is gone.
  engine_.reset();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_FALSE(called) << "no completion runs for an engine that is gone";
  EXPECT_FALSE(script.IsDone()) << "the load of a content system that is gone never completes";
  EXPECT_EQ(script.Status(), OperationStatus::None);
  // Releasing must work without a content system behind the handle; holders may well outlive the
  // engine.
  script.Release();
  EXPECT_FALSE(script.IsValid());
  request.reset();

  // Instance() now has to give the state of the new engine, with no locators and no transfers
  // carried over from the old one.
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_TRUE(engine::ContentSystem::Instance().ResourceLocators().empty()) << "the next engine starts afresh";
  EXPECT_EQ(engine::WebMulti::Instance().ActiveTransfers(), 0u);
}

TEST_F(ContentRemote, ABundleWithTheWrongCrcIsRefusedAndNeverCached) {
  std::string damaged = ReadText(serverFolder() / bundle_.bundle->bundleName);
  // Flips four bits of the middle byte and keeps the length, so a size check alone would pass and
  // only the checksum can tell.
  damaged[damaged.size() / 2] ^= 0x55;
  server_.Route(BundlePath(), testsupport::Reply{.body = damaged});

  auto script = content().LoadAssetAsync(kScript);
  ASSERT_TRUE(StepUntil([&] { return script.IsDone(); }));
  EXPECT_EQ(script.Status(), OperationStatus::Failed);
  EXPECT_NE(script.Error().find("CRC mismatch"), std::string::npos) << script.Error();
  // The code survives the download, the bundle load and the asset load that depended on it.
  EXPECT_EQ(script.Failure().code(), engine::StatusCode::integrity_mismatch) << script.Error();
  EXPECT_FALSE(Cached());

  // Repeats the refusal by the other route, a download with no asset load on top. As the first
  // attempt left nothing cached, this one fetches the damaged bytes anew.
  auto download = content().DownloadDependenciesAsync({kScript});
  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  EXPECT_EQ(download.Status(), OperationStatus::Failed);
  EXPECT_NE(download.Error().find("CRC mismatch"), std::string::npos) << download.Error();
  EXPECT_EQ(download.Failure().code(), engine::StatusCode::integrity_mismatch) << download.Error();
  EXPECT_FALSE(Cached());
}

TEST_F(ContentRemote, DependencyDownloadsFillTheCacheAndClearingEmptiesIt) {
  const std::vector<engine::ContentKey> keys = {kScript, std::string("Assets/Res/Text/English.txt")};
  auto download = content().DownloadDependenciesAsync(keys);
  EXPECT_FALSE(download.IsDone());
  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  EXPECT_EQ(download.Status(), OperationStatus::Succeeded) << download.Error();
  EXPECT_FLOAT_EQ(download.PercentComplete(), 1.0f);
  EXPECT_TRUE(Cached());
  // The count includes the catalog that the constructor fetched, so the two keys together cost a
  // single bundle request.
  EXPECT_EQ(server_.RequestCount(), 2u) << "the catalog and the one remote bundle; package bundles stay where they are";
  EXPECT_EQ(SizeOf(keys), 0);
  EXPECT_TRUE(content().LoadAssetAsync(kScript).IsDone()) << "downloaded: loads inside the call";

  auto nothing = content().DownloadDependenciesAsync(keys);
  EXPECT_TRUE(nothing.IsDone()) << "nothing left to fetch";

  auto clear = content().ClearDependencyCacheAsync({kScript});
  EXPECT_TRUE(clear.Result());
  EXPECT_FALSE(Cached());
  // Both keys are asked for but the sum is one bundle's size: the English text adds nothing to
  // download.
  EXPECT_EQ(SizeOf(keys), bundle_.bundle->bundleSize);

  // Content travels over HTTPS only.
  content().SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", "http://127.0.0.1:1/cdn");
  // The cache was cleared above, so the bundle is needed again and its address is built from the
  // changed property. The status is read without a step, which means the http address is turned
  // down inside the call.
  auto plain = content().DownloadDependenciesAsync({kScript});
  EXPECT_EQ(plain.Status(), OperationStatus::Failed);
  EXPECT_NE(plain.Error().find("HTTPS only"), std::string::npos) << plain.Error();
}

// The download itself succeeds here and only the write to the cache fails. The handle must still
// end as Failed and name the bundle, since a success would promise a later load inside the call
// that the cache could not serve.
TEST_F(ContentRemote, ABundleThatCannotBeCachedFailsTheDependencyDownloadWithTheReason) {
  // A file where the bundle's name folder belongs: the store on the worker fails, the download says so.
  WriteFile(engine::BundleCache::Default().root() / bundle_.bundle->bundleName, std::string("in the way"));
  auto download = content().DownloadDependenciesAsync({kScript});
  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  EXPECT_EQ(download.Status(), OperationStatus::Failed);
  EXPECT_NE(download.Error().find("cannot cache bundle " + bundle_.bundle->bundleName), std::string::npos) << download.Error();
  EXPECT_FALSE(Cached());
}

TEST_F(ContentRemote, ManyBundlesDownloadAFewAtATime) {
  // Six more remote bundles, one small script each, in a rebuilt server folder.
  std::string layout = kLayout;
  std::vector<engine::ContentKey> keys;
  std::string groups;
  for (int i = 0; i < 6; ++i) {
    const std::string key = "Assets/Extra/Part" + std::to_string(i) + ".txt";
    // Lengths run from 20000 to 20005 and letters from 'a' to 'f', so no two parts have the same
    // content.
    source_.Write(key, std::string(20000 + i, 'a' + i));
    groups += R"({ "bundle": "part)" + std::to_string(i) + R"(", "remote": true, "include": [")" + key + R"("] }, )";
    keys.push_back(key);
  }
  // The new groups go in front of the scripts group. As each ends in a comma, the list stays valid
  // JSON with the old entry after them.
  layout.insert(layout.find("{ \"bundle\": \"scripts\""), groups);
  source_.Write("content.json", layout);
  ASSERT_EQ(source_.Build(package(), serverFolder()).exit_code, 0);
  // The loaded catalog predates the rebuild and does not know the new parts, so it is dropped and
  // the new one is fetched.
  content().ClearResourceLocators();
  auto catalog = content().LoadContentCatalogAsync(server_.Url("/cdn/catalog_1.0.0.json"));
  ASSERT_TRUE(StepUntil([&] { return catalog.IsDone(); }));
  // Starts the peak count afresh, so that it covers the bundle downloads alone.
  server_.ResetConcurrency();

  auto download = content().DownloadDependenciesAsync(keys);
  float last = 0;
  ASSERT_TRUE(StepUntil([&] {
    // Progress is compared with the previous frame's value, so it may stand still but must not
    // fall as single bundles finish and others start.
    EXPECT_GE(download.PercentComplete(), last);
    last = download.PercentComplete();
    return download.IsDone();
  }));
  EXPECT_EQ(download.Status(), OperationStatus::Succeeded) << download.Error();
  EXPECT_LE(server_.MaxConcurrent(), static_cast<std::size_t>(engine::ContentSystem::kMaxParallelDownloads));
  EXPECT_EQ(SizeOf(keys), 0) << "every bundle arrived";
}

}  // namespace
}  // namespace contenttest
