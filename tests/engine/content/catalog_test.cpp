// Catalog text to locations: parsing, locating by key and type, refused catalogs, and internal ids
// resolved from runtime properties.
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_catalog.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

// Turns catalog text into a locator and checks what can be found through it, then which texts are
// refused and how placeholders in internal ids are filled in. This sample lists one bundle and one
// asset path twice, as a texture and as text, both depending on the bundle. That makes key and
// type together pick a location, and lets a found location be followed to its bundle's options.
// The id test needs no catalog: it sets paths and properties on the running engine and resolves
// ids against them.
const char* kCatalog = R"({ "locatorId": "catalog_2.0", "version": "2.0", "entries": [
  { "key": "ui_0123456789abcdef0123456789abcdef.bundle", "internalId": "{Base}/ui_0123456789abcdef0123456789abcdef.bundle",
    "provider": "engine.AssetBundleProvider", "type": "AssetBundle",
    "bundle": { "hash": "0123456789abcdef0123456789abcdef", "crc": 4294967295, "bundleName": "ui.bundle", "bundleSize": 77 } },
  { "key": "Assets/Res/UI/Icons.png", "internalId": "Assets/Res/UI/Icons.png", "provider": "engine.BundledAssetProvider",
    "type": "Texture", "dependencies": ["ui_0123456789abcdef0123456789abcdef.bundle"] },
  { "key": "Assets/Res/UI/Icons.png", "internalId": "Assets/Res/UI/Icons.png", "provider": "engine.BundledAssetProvider",
    "type": "TextAsset", "dependencies": ["ui_0123456789abcdef0123456789abcdef.bundle"] } ] })";

TEST(ContentCatalog, ParsesIntoALocatorThatLocatesByKeyAndType) {
  auto data = engine::ContentCatalogData::Parse(kCatalog);
  ASSERT_TRUE(data) << data.message();
  auto locator = data->CreateLocator();
  ASSERT_TRUE(locator);
  EXPECT_EQ(locator->LocatorId(), "catalog_2.0");
  // The asset path has two entries but is listed once, and the keys keep the catalog's order.
  EXPECT_EQ(locator->Keys(), (std::vector<std::string>{"ui_0123456789abcdef0123456789abcdef.bundle", "Assets/Res/UI/Icons.png"}));

  struct Case {
    engine::ResourceType type;
    std::vector<engine::ResourceType> found;
  };
  using T = engine::ResourceType;
  // Any returns both locations in catalog order. A sprite request is met by the texture location,
  // while the audio type matches nothing.
  const Case cases[] = {{T::Any, {T::Texture, T::TextAsset}},
                        {T::Texture, {T::Texture}},
                        {T::Sprite, {T::Texture}},
                        {T::TextAsset, {T::TextAsset}},
                        {T::AudioClip, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::ResourceTypeName(c.type)));
    // A new vector for each case keeps one case's locations out of the next.
    std::vector<engine::ResourceLocationPtr> found;
    // The return value tells whether anything matched, so for AudioClip it must be false.
    EXPECT_EQ(locator->Locate("Assets/Res/UI/Icons.png", c.type, found), !c.found.empty());
    std::vector<T> types;
    for (const auto& location : found) types.push_back(location->Type());
    EXPECT_EQ(types, c.found);
  }

  std::vector<engine::ResourceLocationPtr> found;
  // The result is not tested here; at(0) below throws if nothing was found.
  locator->Locate("Assets/Res/UI/Icons.png", T::Texture, found);
  const auto& texture = *found.at(0);
  EXPECT_EQ(texture.PrimaryKey(), "Assets/Res/UI/Icons.png");
  ASSERT_EQ(texture.Dependencies().size(), 1u);
  const auto& bundle = *texture.Dependencies()[0];
  const engine::BundleRequestOptions* options = engine::BundleOptionsOf(bundle);
  ASSERT_TRUE(options);
  // This is 2^32 - 1, the largest CRC allowed, which a signed 32-bit field could not hold. The
  // refusal test uses the next number up.
  EXPECT_EQ(options->crc, 4294967295u);
  EXPECT_EQ(options->bundleName, "ui.bundle");
  EXPECT_EQ(options->bundleSize, 77);
  // The stored code must equal one computed afresh from the dependency list.
  EXPECT_EQ(texture.DependencyHashCode(), engine::DependencyHashCodeOf(texture.Dependencies()));
  // The same location as text and as texture are two identities; a copy hashes like its original.
  EXPECT_NE(texture.Hash(T::Texture), texture.Hash(T::TextAsset));
  engine::BasicResourceLocation copy("Assets/Res/UI/Icons.png", "Assets/Res/UI/Icons.png", "engine.BundledAssetProvider",
                                     T::Texture, texture.Dependencies());
  // The copy is a separate object built from the same parts, so the hash must come from the
  // contents and not from the address.
  EXPECT_EQ(copy.Hash(T::Texture), texture.Hash(T::Texture));

  // Written back, the catalog reads the same.
  auto again = engine::ContentCatalogData::Parse(data->ToJson());
  ASSERT_TRUE(again) << again.message();
  // Compares two written forms and not the sample text, whose spacing and field order need not
  // survive.
  EXPECT_EQ(again->ToJson(), data->ToJson());
}

TEST(ContentCatalog, RefusesCatalogsThatDoNotHoldTogether) {
  // A well-formed entry. The last case appends it to an array and an object that are left open, so
  // just the missing end makes that text bad.
  const std::string bundle = R"({"key": "b.bundle", "internalId": "b", "provider": "p", "type": "AssetBundle"})";
  struct Case {
    std::string text;
    std::string reason;
  };
  // The cases go from the outer shape inwards: the root, the entry list, single fields, then links
  // between entries. In the cycle case both dependencies exist, so the missing-key check alone
  // would let it through.
  const Case cases[] = {
      {"[1, 2]", "a catalog must be a JSON object"},
      {"{\"entries\": 3}", "needs \"entries\""},
      {R"({"entries": [{"internalId": "x", "provider": "p"}]})", "entry 0: \"key\" is missing"},
      {R"({"entries": [{"key": "k", "internalId": "x", "provider": "p", "type": "Teapot"}]})", "unknown type \"Teapot\""},
      {R"({"entries": [{"key": "k", "internalId": "x", "provider": "p", "dependencies": ["gone.bundle"]}]})",
       "depends on 'gone.bundle', which the catalog does not list"},
      {R"({"entries": [{"key": "a", "internalId": "a", "provider": "p", "dependencies": ["b"]},
                       {"key": "b", "internalId": "b", "provider": "p", "dependencies": ["a"]}]})",
       "dependency cycle"},
      {R"({"entries": [{"key": "b.bundle", "internalId": "b", "provider": "p",
                        "bundle": {"hash": "h", "bundleName": "b", "crc": 4294967296}}]})",
       "\"crc\" must be a whole number from 0 to 4294967295"},
      {"{\"entries\": [" + bundle, "bad JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = engine::ContentCatalogData::Parse(c.text);
    EXPECT_EQ(parsed.code(), engine::StatusCode::invalid_data);
    // The status code is the same for each case, so the text shows which rule refused the catalog.
    // A substring is enough, as the message may say more.
    EXPECT_NE(parsed.message().find(c.reason), std::string::npos) << parsed.message();
  }
}

// Needs a running engine because the built-in placeholders come from its package root and
// persistent data path.
class InternalIds : public testsupport::EngineTest {};

TEST_F(InternalIds, PlaceholdersResolveFromRuntimeProperties) {
  engine_->packageFiles().SetRoot("/pkg");
  engine_->application().persistentDataPath = "/data";
  auto& content = engine::ContentSystem::Instance();
  // The whole text between the braces is the property's name, dots included.
  content.SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", "https://cdn.example.com/g");
  // An unknown placeholder stays as written and does not stop a later one from being filled in. A
  // brace without its partner is plain text.
  const std::pair<const char*, const char*> cases[] = {
      {"{Game.GameDefine.ASSETS_CDN_URL}/catalog_1.0.0.hash", "https://cdn.example.com/g/catalog_1.0.0.hash"},
      {"{engine.ContentRuntimePath}/catalog.json", "/pkg/aa/catalog.json"},
      {"{engine.PersistentDataPath}/content-cache/", "/data/content-cache/"},
      {"{Unknown}/x{Game.GameDefine.ASSETS_CDN_URL}", "{Unknown}/xhttps://cdn.example.com/g"},
      {"no placeholder {unterminated", "no placeholder {unterminated"},
  };
  for (const auto& [id, resolved] : cases) EXPECT_EQ(content.ResolveInternalId(id), resolved) << id;
  // A property set by the framework takes precedence over a built-in one.
  content.SetRuntimeProperty("engine.ContentRuntimePath", "/other");
  // The same placeholder gave "/pkg/aa" above, so setting the property must take effect on the
  // next call.
  EXPECT_EQ(content.ResolveInternalId("{engine.ContentRuntimePath}"), "/other");
}

}  // namespace
}  // namespace contenttest
