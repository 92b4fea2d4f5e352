// Catalog updates: loaded catalogs checked against the server's hash, newer ones swapped in place,
// and checks and updates that cannot reach the server failing without touching what is loaded.
#include "engine/content/integrity.h"
#include "engine/content/text_asset.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::OperationStatus;
using Ids = std::vector<std::string>;

// Runs catalog checks and updates against a local test server, starting from an engine with just
// its built-in catalog loaded. A check fetches the server's hash and returns the ids of loaded
// catalogs that differ from it; an update takes such ids and puts the server's catalog in their
// place. Both are asynchronous, so the helpers step the engine until the handle is done. The tests
// replace routes or rebuild the server's content to create a difference or a failure, then look at
// the list of locators and the request counts.
const char* kHashPath = "/cdn/catalog_1.0.0.hash";
const char* kCatalogPath = "/cdn/catalog_1.0.0.json";

class CatalogUpdates : public ContentTest {
 protected:
  CatalogUpdates() { Initialize(); }

  // Adds the server's catalog after the built-in one.
  void LoadServerCatalog() {
    auto catalog = content().LoadContentCatalogAsync(server_.Url(kCatalogPath));
    ASSERT_TRUE(StepUntil([&] { return catalog.IsDone(); }));
    ASSERT_EQ(catalog.Status(), OperationStatus::Succeeded) << catalog.Error();
    // Releasing the handle does not unload the catalog; the tests go on to use its locator.
    content().Release(catalog);
  }

  // Runs a check to its end; it is never done inside the call.
  engine::TypedOperationHandle<Ids> Check() {
    // Passing false keeps the handle after completion, so the caller can still read its status,
    // error and result.
    auto check = content().CheckForCatalogUpdates(false);
    EXPECT_FALSE(check.IsDone()) << "the check completes in a later frame";
    // EXPECT is used because gtest's fatal ASSERT returns void and cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(StepUntil([&] { return check.IsDone(); }));
    return check;
  }
  Ids CheckSucceeds() {
    auto check = Check();
    EXPECT_EQ(check.Status(), OperationStatus::Succeeded) << check.Error();
    return check.Result();
  }
  engine::TypedOperationHandle<std::vector<std::shared_ptr<engine::ResourceLocator>>> Update(const Ids& ids) {
    auto update = content().UpdateCatalogs(ids, false);
    EXPECT_TRUE(StepUntil([&] { return update.IsDone(); }));
    return update;
  }
  // Keeps the locators' order.
  Ids LoadedIds() {
    Ids ids;
    for (const auto& locator : content().ResourceLocators()) ids.push_back(locator->LocatorId());
    return ids;
  }
};

TEST_F(CatalogUpdates, TheServersOwnCatalogNeedsNoUpdate) {
  // Without this the built-in catalog would be listed too, as it differs from the server's.
  content().ClearResourceLocators();
  LoadServerCatalog();
  EXPECT_EQ(CheckSucceeds(), Ids{});
  // The count covers the load as well, so the single request is the check's own.
  EXPECT_EQ(server_.RequestsTo(kHashPath).size(), 1u);

  // Released by itself once its callbacks have run, which still see the result.
  std::optional<Ids> seen;
  // With the default argument the handle releases itself, so the result has to be taken in the
  // callback. The optional tells an empty result from a callback that did not run.
  auto released = content().CheckForCatalogUpdates();
  released.OnCompleted([&](const engine::TypedOperationHandle<Ids>& h) { seen = h.Result(); });
  ASSERT_TRUE(StepUntil([&] { return !released.IsValid(); }));
  EXPECT_EQ(seen, Ids{});
}

TEST_F(CatalogUpdates, TheBuiltInCatalogGivesWayToTheServersThroughTheRuntimeSettings) {
  EXPECT_TRUE(content().Locate("Assets/Scripts/Main.txt").empty()) << "remote keys are not in the built-in catalog";
  const Ids listed = CheckSucceeds();
  // The built-in catalog is compared with the server's hash although it was not loaded from the
  // server.
  ASSERT_EQ(listed, Ids{"builtin_1.0.0"});

  auto update = Update(listed);
  ASSERT_EQ(update.Status(), OperationStatus::Succeeded) << update.Error();
  ASSERT_EQ(update.Result().size(), 1u);
  EXPECT_EQ(update.Result()[0]->LocatorId(), "catalog_1.0.0");
  // The new locator is the whole list: it replaced the built-in one and was not added behind it.
  EXPECT_EQ(content().ResourceLocators(), update.Result());
  EXPECT_FALSE(content().Locate("Assets/Scripts/Main.txt").empty());
  EXPECT_EQ(CheckSucceeds(), Ids{}) << "the swapped-in catalog is the server's";
  content().Release(update);
}

TEST_F(CatalogUpdates, AChangedServerCatalogIsListedAndSwappedInItsPlace) {
  LoadServerCatalog();
  // Locators are kept in load order: the built-in at 0, the server's at 1. Both pointers are held
  // to tell a kept locator from a replaced one.
  const auto builtin = content().ResourceLocators()[0];
  const auto before = content().ResourceLocators()[1];
  // The server gets a new build of the same version, with one more key.
  source_.Write("Assets/Scripts/Extra.txt", "return 'extra'\n");
  // The package goes to a second folder, while the server folder is written over, so its catalog
  // and hash change under the same names.
  auto rebuilt = source_.Build(dir_.File("package2"), serverFolder());
  ASSERT_EQ(rebuilt.exit_code, 0) << rebuilt.err;

  EXPECT_EQ(CheckSucceeds(), (Ids{"builtin_1.0.0", "catalog_1.0.0"}));
  EXPECT_EQ(server_.RequestsTo(kHashPath).size(), 1u) << "both are tied to one hash, fetched once";

  // Naming one of the two outdated ids must leave the other as it was, which is why the last check
  // still lists the built-in catalog.
  auto update = Update({"catalog_1.0.0"});
  ASSERT_EQ(update.Status(), OperationStatus::Succeeded) << update.Error();
  ASSERT_EQ(content().ResourceLocators().size(), 2u);
  EXPECT_EQ(content().ResourceLocators()[0], builtin);
  EXPECT_NE(content().ResourceLocators()[1], before);
  EXPECT_EQ(content().ResourceLocators()[1], update.Result().at(0));
  // The new locator carries the new hash, which the next check compares; with the old one it would
  // be listed again.
  EXPECT_EQ(content().ResourceLocators()[1]->Origin()->hash, ReadText(serverFolder() / "catalog_1.0.0.hash"));

  // Loading the added key shows that the swapped-in catalog is in use, beyond being in the list.
  auto extra = content().LoadAssetAsync<engine::TextAsset>("Assets/Scripts/Extra.txt");
  ASSERT_TRUE(StepUntil([&] { return extra.IsDone(); }));
  ASSERT_TRUE(extra.Result()) << extra.Error();
  EXPECT_EQ(extra.Result()->text(), "return 'extra'\n");
  EXPECT_EQ(CheckSucceeds(), Ids{"builtin_1.0.0"});
  content().Release(extra);
  content().Release(update);
}

TEST_F(CatalogUpdates, AHashThatCannotBeFetchedFailsTheCheck) {
  // The cases run in order and their changes stay in place. The third redirects the address
  // itself, so the route set by the second is not reached.
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* error;
  } cases[] = {
      {"missing on the server", [&] { server_.Route(kHashPath, testsupport::Reply{.status = 404}); }, "could not be fetched"},
      {"not a hash", [&] { server_.Route(kHashPath, testsupport::Reply{.body = "<html>maintenance</html>"}); }, "is not an MD5 hash"},
      {"over http://",
       [&] { content().SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", "http://127.0.0.1:" + std::to_string(server_.port()) + "/cdn"); },
       "HTTPS only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    auto check = Check();
    EXPECT_EQ(check.Status(), OperationStatus::Failed);
    EXPECT_NE(check.Error().find("catalog_1.0.0.hash"), std::string::npos) << check.Error();
    EXPECT_NE(check.Error().find(c.error), std::string::npos) << check.Error();
    // A failed check gives an empty list, so the error and not the result tells failure from being
    // up to date.
    EXPECT_EQ(check.Result(), Ids{});
    content().Release(check);
  }
  // The first two cases make one request each and the third makes none.
  EXPECT_EQ(server_.RequestsTo(kHashPath).size(), 2u) << "nothing was asked over http://";
}

TEST_F(CatalogUpdates, AFailedUpdateKeepsTheLoadedCatalog) {
  const auto builtin = content().ResourceLocators()[0];
  const struct {
    const char* what;
    testsupport::Reply reply;
  } cases[] = {{"missing", {.status = 404}}, {"not a catalog", {.body = R"({"entries": 3})"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.Route(kCatalogPath, c.reply);
    auto update = Update({"builtin_1.0.0"});
    EXPECT_EQ(update.Status(), OperationStatus::Failed);
    EXPECT_NE(update.Error().find("catalog_1.0.0.json"), std::string::npos) << update.Error();
    // Compares the locator itself, so reloading an equal catalog would not pass.
    EXPECT_EQ(content().ResourceLocators(), std::vector{builtin});
    content().Release(update);
  }

  // Ids that name nothing to update fail before anything is fetched.
  const std::size_t asked = server_.RequestCount();
  // One id is valid, yet the whole call fails and that catalog is not updated either.
  auto unknown = content().UpdateCatalogs({"builtin_1.0.0", "nowhere"}, false);
  // Unlike a check, this ends inside the call, so no stepping is needed.
  EXPECT_TRUE(unknown.IsDone());
  EXPECT_NE(unknown.Error().find("'nowhere'"), std::string::npos) << unknown.Error();
  EXPECT_EQ(server_.RequestCount(), asked);
  EXPECT_EQ(LoadedIds(), Ids{"builtin_1.0.0"});
  content().Release(unknown);
}

}  // namespace
}  // namespace contenttest
