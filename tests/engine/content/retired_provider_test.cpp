// Runtime settings and catalogs written while texts, JSON documents and catalogs each had a provider
// of their own still load: those ids read as the file provider with the type each one decoded as.
#include "engine/content/catalog_updates.h"
#include "engine/content/json_asset.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/text_asset.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::ResourceType;

// As an older contentc wrote them: the built-in catalog told apart by its provider id alone.
const char* kStoredSettings = R"({ "contentVersion": "1.0.0", "catalogs": [
  { "id": "RemoteCatalogHash", "internalId": "{Game.GameDefine.ASSETS_CDN_URL}/catalog_1.0.0.hash",
    "provider": "engine.TextDataProvider", "type": "TextAsset" },
  { "id": "BuiltinCatalog", "internalId": "{engine.ContentRuntimePath}/catalog.json",
    "provider": "engine.ContentCatalogProvider" } ] })";

// No entry has a type, so the decoder must follow from the provider id alone. Doc and Note share
// one file to prove it: the same bytes become a JSON document for one and a text for the other.
// Inner points at the built-in catalog's own file.
const char* kStoredCatalog = R"({ "locatorId": "stored", "version": "1.0", "entries": [
  { "key": "Doc", "internalId": "{engine.ContentRuntimePath}/doc.json", "provider": "engine.JsonAssetProvider" },
  { "key": "Note", "internalId": "{engine.ContentRuntimePath}/doc.json", "provider": "engine.TextDataProvider" },
  { "key": "Inner", "internalId": "{engine.ContentRuntimePath}/catalog.json", "provider": "engine.ContentCatalogProvider" } ] })";

class RetiredProviderIds : public ContentTest {
 protected:
  // The folder behind the {engine.ContentRuntimePath} placeholder, where the tests put files for
  // the stored locations to find.
  fs::path RuntimeFolder() const { return package() / "aa"; }
};

// The stored settings replace the built ones before Initialize, which reads them. Both catalog
// locations must come out with the file provider's id, and the one stored without a type must come
// out as ContentCatalog.
TEST_F(RetiredProviderIds, StoredSettingsNamingThemInitialiseAndFindTheUpdateSource) {
  WriteFile(RuntimeFolder() / "settings.json", kStoredSettings);
  Initialize();
  ASSERT_EQ(content().ResourceLocators().size(), 1u) << "the built-in catalog is loaded";
  EXPECT_FALSE(content().Locate("Assets/Res/Text/English.txt").empty());

  const auto& stored = content().runtimeSettings()->catalogLocations;
  ASSERT_EQ(stored.size(), 2u);
  for (const auto& location : stored) EXPECT_EQ(location->ProviderId(), engine::kFileDataProviderId);
  EXPECT_EQ(stored[0]->Type(), ResourceType::TextAsset);
  EXPECT_EQ(stored[1]->Type(), ResourceType::ContentCatalog);

  // Takes the settings and the loaded catalog and looks for the place updates come from, which
  // must still work after the provider ids were mapped.
  auto source = engine::FindCatalogUpdateSource(content(), *content().runtimeSettings(), *content().ResourceLocators()[0]);
  ASSERT_TRUE(source) << "the hash entry is still recognised";
  EXPECT_EQ(source->catalog->Type(), ResourceType::ContentCatalog);
}

// Initialises with the built settings and adds the stored catalog afterwards as a second one. Its
// files lie in the package, so results are read right after the calls with no frame stepped.
TEST_F(RetiredProviderIds, StoredCatalogEntriesNamingThemDecodeAsTheyDid) {
  Initialize();
  WriteFile(RuntimeFolder() / "doc.json", R"({"greeting": "hello"})");
  WriteFile(RuntimeFolder() / "stored.json", kStoredCatalog);
  auto catalog = content().LoadContentCatalogAsync(content().RuntimePath() + "/stored.json");
  ASSERT_TRUE(catalog.Result()) << catalog.Error();

  auto doc = content().LoadAssetAsync<engine::JsonAsset>(engine::ContentKey("Doc"));
  ASSERT_TRUE(doc.Result()) << doc.Error() << ": an untyped entry of the JSON provider is a JSON document";
  EXPECT_EQ(doc.Result()->text(), R"({"greeting": "hello"})");

  auto note = content().LoadAssetAsync<engine::TextAsset>(engine::ContentKey("Note"));
  ASSERT_TRUE(note.Result()) << note.Error() << ": the text provider's entry is a text";
  EXPECT_EQ(note.Result()->text(), R"({"greeting": "hello"})");

  auto inner = content().LoadAssetAsync<engine::ResourceLocator>(engine::ContentKey("Inner"));
  ASSERT_TRUE(inner.Result()) << inner.Error() << ": the catalog provider's entry is a catalog";
  // This is the built-in catalog's id, not "stored", so the entry was decoded from catalog.json
  // itself.
  EXPECT_EQ(inner.Result()->LocatorId(), "builtin_1.0.0");
}

}  // namespace
}  // namespace contenttest
