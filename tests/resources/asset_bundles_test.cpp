// The asset bundle manager over a package that contentc built: bundle names, the root manifest,
// synchronous, stepped and asynchronous loads, dependency progress and failure, and what its
// start-up closes.
#include <gmock/gmock.h>

#include "engine/content/asset_bundle_files.h"
#include "engine/content/asset_bundle_manifest.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/text_asset.h"
#include "resources/bundle_names.h"
#include "tests/resources/bundle_fixture.h"

namespace bundletest {
namespace {

using Common::Utils::AssetBundleInfo;
using Common::Utils::AssetBundleInfoLoadResult;
using testing::ElementsAre;

// A null object and one of another type both give the marker text, so a failed load shows up as a
// readable mismatch instead of a crash.
std::string TextOf(const std::shared_ptr<engine::ContentObject>& object) {
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(object);
  return text ? text->text() : "<no text>";
}

// The name is the folder path after "Assets", in lower case and joined with underscores:
// "Game/Assets/Res/UI/Bg.png" loses "Game/Assets" and "Bg.png" and becomes res_ui.pkg. Scenes get
// .scn, a path without a folder uses its own name, and "AssetBundles" is kept unchanged.
TEST(AssetBundleNames, FollowTheFolderOfThePathWhateverItsSlashesAndCase) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"Assets/Res/UI/Login/Bg.png", "res_ui_login.pkg"},
      {"Assets\\Res\\UI\\Login\\Bg.png", "res_ui_login.pkg"},
      {"Assets\\\\Res\\\\UI\\\\Login\\\\Bg.png", "res_ui_login.pkg"},
      {"Game/Assets/Res/UI/Bg.png", "res_ui.pkg"},
      {"Res/UI/Bg.png", "res_ui.pkg"},
      {"Assets/Scenes/Boot.scene.json", "scenes.scn"},
      {"Icon", "icon.pkg"},
      {"AssetBundles", "AssetBundles"},
  };
  for (const auto& c : cases) EXPECT_EQ(Common::Extend::GenerateAssetBundleName(c.path), c.name) << c.path;
  EXPECT_EQ(Common::Extend::AssetNameFromPath("Assets\\Res\\Bg.png"), "Bg.png");
  // A slash at the very start does not split off a folder, so the whole text stays the asset name.
  EXPECT_EQ(Common::Extend::AssetNameFromPath("/Bg.png"), "/Bg.png");
  EXPECT_EQ(Common::Extend::AssetNameFromPath("Bg.png"), "Bg.png");
}

TEST(AssetBundleManifestText, RefusesNamesThatWouldLeaveTheirFolder) {
  // The first four put a path into the bundle name, the file or a dependency; a bare ".." counts
  // too, even without a slash. The last has the wrong shape, a list where an object belongs, and
  // gives the same status code.
  for (const char* json : {R"({"bundles": {"../x.pkg": {"file": "ui.bundle"}}})", R"({"bundles": {"a.pkg": {"file": "../ui.bundle"}}})",
                           R"({"bundles": {"a.pkg": {"file": "ui.bundle", "dependencies": ["sub/b.pkg"]}}})",
                           R"({"bundles": {"a.pkg": {"file": "ui.bundle", "dependencies": [".."]}}})", R"({"bundles": []})"}) {
    auto manifest = engine::AssetBundleManifest::Parse(json);
    EXPECT_FALSE(manifest) << json;
    EXPECT_EQ(manifest.code(), engine::StatusCode::invalid_data) << json;
  }
}

TEST_F(BundleTest, ContentcWritesTheRootManifestWithEachFoldersFileAndDependencies) {
  const engine::AssetBundleManifest& manifest = *bundles()->m_rootManifest;
  EXPECT_THAT(manifest.GetAllAssetBundles(), ElementsAre("res_atlas.pkg", "res_pics1.pkg", "res_pics2.pkg", "res_pics3.pkg", "res_text.pkg"));
  EXPECT_THAT(manifest.GetAllDependencies("res_atlas.pkg"), ElementsAre("res_pics1.pkg", "res_pics2.pkg", "res_pics3.pkg"));
  EXPECT_TRUE(manifest.GetAllDependencies("res_text.pkg").empty());
  // A bundle's name and the file that holds it are separate things: the manifest maps
  // res_pics2.pkg to ui.bundle.
  EXPECT_EQ(manifest.FileOf("res_pics2.pkg"), "ui.bundle");
  EXPECT_EQ(manifest.FileOf("res_text.pkg"), "text.bundle");
  EXPECT_TRUE(log_->Contains("[AssetsBundleManager]: AssetsBundleManager init!"));
}

TEST_F(BundleTest, LookupsDifferingInCaseShareOneRecordAndAPersistentFileComesFirst) {
  auto lower = bundles()->GetAssetBundleInfo("res_text.pkg");
  auto upper = bundles()->GetAssetBundleInfo("RES_Text.PKG");
  EXPECT_EQ(lower, upper);
  // Each lookup adds a reference, so two lookups of the one record give 2.
  EXPECT_EQ(lower->RefCount(), 2);
  EXPECT_EQ(lower->Path(), (PackedTree::Get().package / "aa/text.bundle").string());

  fs::create_directories(data_);
  // A persistent file is found under the bundle's name, not under the file name from the manifest.
  // Only the path is checked here, so any bundle's content will do.
  fs::copy_file(PackedTree::Get().package / "aa/text.bundle", data_ / "res_pics1.pkg");
  auto patched = bundles()->GetAssetBundleInfo("res_pics1.pkg");
  EXPECT_EQ(patched->Path(), (data_ / "res_pics1.pkg").string());
  // The cache is keyed by the lower-case name, which is how both spellings above reach one record.
  EXPECT_TRUE(bundles()->m_cacheAssetsBundle.count("res_pics1.pkg"));
}

TEST_F(BundleTest, SyncSteppedAndAsyncLoadsOfARealBundle) {
  EXPECT_EQ(TextOf(bundles()->LoadAssetSync(kHello)), "hello");
  EXPECT_NE(std::dynamic_pointer_cast<engine::SpriteAtlas>(bundles()->LoadAssetSync(kIcons)), nullptr) << "with its dependencies";
  EXPECT_EQ(bundles()->LoadAssetSync("Assets/Res/Text/Missing.txt"), nullptr);
  EXPECT_TRUE(log_->Contains("[AssetBundleInfo]: " + (PackedTree::Get().package / "aa/text.bundle").string() + " sync load success"));

  std::shared_ptr<engine::ContentObject> stepped;
  // A separate flag, because a failed load also calls back, with null; the pointer alone could not
  // tell that from no call yet.
  bool stepped_called = false;
  bundles()->LoadAssetCoroutine(PictureKey(2), [&](auto asset) {
    stepped = asset;
    stepped_called = true;
  });
  ASSERT_TRUE(StepUntil([&] { return stepped_called; }));
  ASSERT_NE(stepped, nullptr);
  EXPECT_EQ(stepped->name(), PictureKey(2)) << "the key, not another folder's file of the same name";

  std::vector<float> progress;
  std::shared_ptr<engine::ContentObject> loaded;
  bool loaded_called = false;
  auto record = bundles()->LoadAssetAsync("Assets\\Res\\Pics3\\P.png", [&](auto asset) {
    loaded = asset;
    loaded_called = true;
  }, [&](float p) { progress.push_back(p); });
  ASSERT_NE(record, nullptr);
  // The callback does not run inside the call itself, so callers can store the returned record
  // first.
  EXPECT_FALSE(loaded_called);
  ASSERT_TRUE(StepUntil([&] { return loaded_called; }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), PictureKey(3));
  ASSERT_FALSE(progress.empty());
  // Progress may repeat a value but does not go back, and it ends at exactly 1.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(BundleTest, DependencyProgressWithOneDependencyAlreadyLoaded) {
  // Asking the record for its bundle loads it on the spot, so the load below has only two of its
  // three dependencies left to start.
  ASSERT_NE(bundles()->GetAssetBundleInfo("res_pics2.pkg")->AssetBundle(), nullptr);
  std::vector<std::pair<float, std::uint32_t>> reports;  // progress and loaded count while not done
  AssetBundleInfo::BundlePtr bundle;
  auto record = bundles()->LoadAsyncEx(kIcons, [&](AssetBundleInfo::BundlePtr b) { bundle = b; },
                                      [&](const AssetBundleInfoLoadResult& r) {
                                        // The final report is left out, so that the last one kept
                                        // is from just before completion.
                                        if (!r.IsDone()) reports.emplace_back(r.Progress(), r.LoadedCount());
                                      });
  ASSERT_NE(record, nullptr);
  // The total covers all three dependencies, including the one loaded beforehand.
  EXPECT_EQ(record->TotalCount(), 3u);
  ASSERT_TRUE(StepUntil([&] { return bundle != nullptr; }));
  EXPECT_TRUE(record->IsDone());
  EXPECT_EQ(record->Progress(), 1.0f);
  EXPECT_EQ(record->LoadedCount(), 3u);
  ASSERT_FALSE(reports.empty());
  // While the bundle's own file loads, every dependency counts as loaded and the weight is 3 (the
  // bundle and the two dependencies it started): (3 - 1 + 0) / 3.
  EXPECT_EQ(reports.back().second, 3u);
  EXPECT_FLOAT_EQ(reports.back().first, 2.0f / 3.0f);
  EXPECT_TRUE(log_->Contains("[AssetBundleInfo]: res_atlas.pkg async load success!"));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bundles()->GetAssetBundleInfo("res_pics" + std::to_string(i) + ".pkg")->IsDone()) << i;
}

TEST_F(BundleTest, AFailingDependencyFailsItsParentInsteadOfLeavingItWaiting) {
  fs::create_directories(data_);
  // The file in the persistent folder takes precedence over the package, so this one dependency
  // breaks while the shared package stays intact.
  WriteFile(data_ / "res_pics2.pkg", "not a bundle");

  EXPECT_EQ(bundles()->Load(kIcons), nullptr);
  EXPECT_TRUE(log_->Contains("[AssetBundleInfo]: res_atlas.pkg async load dependency failed"));

  bool loaded_called = false;
  // Starts as a real object, so that finding null afterwards proves the callback delivered it.
  std::shared_ptr<engine::ContentObject> loaded = std::make_shared<engine::TextAsset>(std::string_view("placeholder"));
  auto record = bundles()->LoadAssetAsync(kIcons, [&](auto asset) {
    loaded = asset;
    loaded_called = true;
  }, {});
  ASSERT_TRUE(StepUntil([&] { return loaded_called; })) << "the asset's caller hears of the failure";
  EXPECT_EQ(loaded, nullptr);
  EXPECT_TRUE(record->IsDone());
  EXPECT_EQ(record->AssetBundle(), nullptr);
  EXPECT_TRUE(log_->Contains("[AssetBundleInfo]: res_pics2.pkg async load failed"));
  // The parent's record must leave its loading state on failure, or it would go on waiting for a
  // dependency that cannot come.
  EXPECT_FALSE(bundles()->GetAssetBundleInfo("res_atlas.pkg")->IsLoading());
}

TEST_F(BundleTest, StartUpClosesOnlyTheBundlesOfThePathBasedFamily) {
  // Both bundles are opened before the manager exists, through two different routes; the route,
  // not the file, decides which one start-up closes.
  auto own = engine::BundleFiles::Instance().Load(PackedTree::Get().package / "aa/ui.bundle");
  auto keyed = engine::AssetBundle::LoadFromFile(PackedTree::Get().package / "aa/text.bundle", 0);
  ASSERT_TRUE(own && keyed);
  // Called for its effect alone: the first use starts the manager, and that is when the closing
  // happens.
  bundles();
  // The handle is still held here; what changed is the state of the bundle behind it.
  EXPECT_FALSE((*own)->IsLoaded());
  EXPECT_TRUE((*keyed)->IsLoaded()) << "a bundle the keyed content system opened stays open";
}

TEST_F(BundleTest, WithoutTheRootBundleEveryUseFails) {
  // The root has to be moved before the first bundles() call, since that call starts the manager
  // and looks for the root bundle.
  engine_->packageFiles().SetRoot(dir_.File("empty"));
  EXPECT_THROW(bundles(), std::runtime_error);
  // The second call throws as well: a failed start does not leave a half-made manager for later
  // callers.
  EXPECT_THROW(bundles(), std::runtime_error);
}

}  // namespace
}  // namespace bundletest
