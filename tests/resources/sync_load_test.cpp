// Synchronous keyed loads: done within the call, their error texts, and a failed load that leaves
// nothing behind so a later load of the key works.
#include "engine/core/game_object.h"
#include "resources/sync_resource_location.h"
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

using Common::Extend::SyncLoadError;

// Checks keyed loads that must finish inside the call, for package content, for a remote bundle
// that is absent or still downloading, and for a key that failed before. The remote cases first
// switch to the server's catalog, then make the call through Raised, which turns a SyncLoadError
// into its text. Afterwards they look at the owner dictionary, the shared operations and the
// server's request list, to show that a failure leaves no state that could spoil a later load.
class ResSyncLoad : public ResTest {
 protected:
  // The message a call raises, or "" when it raises nothing.
  template <typename F>
  static std::string Raised(F&& call) {
    // Only SyncLoadError is caught; an exception of another type leaves the helper and fails the
    // test.
    try {
      call();
    } catch (const SyncLoadError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(ResSyncLoad, PackageContentIsDoneWithinTheCall) {
  auto handle = res()->LuaAPI_LoadMaterialSync(kEnglish, Owner("ui"));
  EXPECT_FALSE(handle.IsValid()) << "no material location: an empty handle";
  // The owner has one entry although the handle is empty, so an owner's list can hold handles that
  // are not valid.
  EXPECT_EQ(res()->m_dictObjectAssets.at(Owner("ui")).size(), 1u) << "filed under the owner even so";

  auto text = res()->ALoadSyncEx<engine::TextAsset>(kEnglish, Owner("ui"));
  ASSERT_TRUE(text.IsDone());
  EXPECT_EQ(text.Result()->text(), "English text");

  engine::GameObject* box = res()->AInstantiateSyncEx(kBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "Box");
  // A key that exists but has no location of the wanted type gives null, just as the unknown key
  // on the next line does; neither raises.
  EXPECT_EQ(res()->AInstantiateSyncEx(kEnglish), nullptr) << "no object-template location: absent, nothing raised";
  EXPECT_EQ(res()->ALoadSyncEx<engine::TextAsset>("Assets/Missing.txt"), nullptr);
  // The instantiation named no owner, so it was filed under its own key, and unloading that key
  // destroys the object.
  res()->AUnload(kBox);
  EXPECT_FALSE(engine::Ref<engine::GameObject>(box));
}

TEST_F(ResSyncLoad, ARemoteBundleThatIsNotHeldLocallyRaisesTheNullResultText) {
  LoadRemoteCatalog();
  const std::string url = Cdn() + "/scripts.bundle";
  struct Case {
    std::string what;
    std::function<void()> call;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"load", [] { res()->ALoadSyncEx<engine::TextAsset>(kMain); }, "Sync LoadAsset has null result " + kMain + " Exception: "},
      {"instantiate", [] { res()->AInstantiateSyncEx(kPanel); }, "Sync Instantiate has null result " + kPanel + " Exception: "},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a bundle error logged by the first case cannot satisfy the
    // check of the second.
    log_->Clear();
    const std::string message = Raised(c.call);
    // rfind with position 0 tests for a prefix; the text after "Exception: " is left unchecked.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
    EXPECT_TRUE(log_->Contains("the bundle failed " + url)) << c.what;
    EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), 0u) << "synchronous loads never fetch";
  }
  EXPECT_FALSE(res()->m_dictObjectAssets.contains(Owner(kMain))) << "a load that raises files nothing";
  // An operation left over here would be picked up by the next load of the same key.
  EXPECT_EQ(content().SharedOperationCount(), 0u) << "and keeps no operation";
}

TEST_F(ResSyncLoad, ALoadStillRunningRaisesAndTheSameKeyLoadsOnceItIsDone) {
  LoadRemoteCatalog();
  // No frame is stepped between this request and the synchronous call, so the download is still
  // running when that call joins its operation.
  engine::OperationHandle download = content().LoadAssetAsync(kMain);
  ASSERT_FALSE(download.IsDone());
  EXPECT_EQ(Raised([] { res()->ALoadSyncEx<engine::TextAsset>(kMain); }), "Sync LoadAsset failed to load in a sync way! " + kMain);
  // One holder is the download handle itself; 2 would mean that the failed call had kept its
  // share.
  EXPECT_EQ(download.token()->operation->holders(), 1) << "the failed synchronous load let go of the shared operation";

  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  ASSERT_EQ(download.Status(), engine::OperationStatus::Succeeded) << download.Error();
  auto shared = res()->ALoadSyncEx<engine::TextAsset>(kMain);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, download.ResultAs<engine::TextAsset>()) << "one operation for both";

  // With every holder gone the bundle comes from the bundle cache the download filled.
  res()->AUnload(kMain);
  // The synchronous load filed under the key and this handle are the two holders; both must go
  // before the next load can start a new operation.
  content().Release(download);
  auto again = res()->ALoadSyncEx<engine::TextAsset>(kMain);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), "return { name = 'Main' }\n");
  // The content was loaded twice from the server's catalog, but the bundle was requested once, by
  // the first download.
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), 1u);
}

TEST_F(ResSyncLoad, AFailedLoadDoesNotStandInForTheNextOne) {
  LoadRemoteCatalog();
  // Fatal if nothing is raised, because the rest proves something only after a failed load of this
  // key.
  ASSERT_FALSE(Raised([] { res()->ALoadSyncEx<engine::TextAsset>(kMain); }).empty());
  // The bundle arrives (the download manager's part), then the same key loads synchronously.
  auto download = res()->DownloadDependenciesAsync({kMain}, Owner("launcher"));
  // The dependencies of the key are its bundle, so this fetches what the synchronous load lacked
  // without loading the asset itself.
  ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
  ASSERT_EQ(download.Status(), engine::OperationStatus::Succeeded) << download.Error();
  auto text = res()->ALoadSyncEx<engine::TextAsset>(kMain);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "return { name = 'Main' }\n");
}

TEST_F(ResSyncLoad, OwnLocationsNameTheirMissingPart) {
  using Common::Extend::SyncResourceLocation;
  struct Case {
    std::string primaryKey, internalId, providerId, named;
  };
  // The last case leaves out all three parts and expects "primaryKey", which fixes that part as
  // the one checked first.
  for (const Case& c : std::vector<Case>{{"", "id", "p", "primaryKey"}, {"k", "", "p", "internalId"}, {"k", "id", "", "providerId"}, {"", "", "", "primaryKey"}}) {
    try {
      SyncResourceLocation location(c.primaryKey, c.internalId, c.providerId, nullptr, 0, engine::ResourceType::Any, {});
      // Reached only when the constructor accepts an empty part.
      ADD_FAILURE() << "no error for " << c.named;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.named);
    }
  }
  // A copy hashes like the location it copies, so both share one operation.
  auto raw = content().Locate(kEnglish)[0];
  auto copy = Common::Extend::KeyedAssetsEx::CreateSyncResLocation(raw);
  EXPECT_EQ(copy->ProviderId(), Common::Extend::kSyncBundledAssetProviderId);
  EXPECT_EQ(copy->Dependencies().at(0)->ProviderId(), Common::Extend::kSyncBundleProviderId);
  // The hash has to match although the copy names the synchronous providers; if it differed, a
  // synchronous load could not join an operation started from the original location.
  EXPECT_EQ(copy->Hash(engine::ResourceType::TextAsset), raw->Hash(engine::ResourceType::TextAsset));
  auto plain = std::make_shared<engine::BasicResourceLocation>("RuntimeData", "settings.json", engine::kFileDataProviderId,
                                                               engine::ResourceType::RuntimeSettings);
  // Compares pointers: the same location object comes back, not an equal copy.
  EXPECT_EQ(Common::Extend::KeyedAssetsEx::CreateSyncResLocation(plain), plain) << "not an in-bundle asset: unchanged";
}

}  // namespace
}  // namespace restest
