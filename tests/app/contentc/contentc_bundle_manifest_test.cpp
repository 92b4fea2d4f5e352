// contentc's root manifest of the path-based bundles: a name per folder with the file of the group
// that holds it, dependencies through sprite atlases closed over chains (folders that need each other
// included), a folder split over two groups, and the same bytes from build to build.
#include <gmock/gmock.h>

#include "engine/content/asset_bundle_manifest.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using testing::ElementsAre;

class BundleManifestBuild : public ::testing::Test {
 protected:
  BundleManifestBuild() {
    source_.Write("content.json", R"({ "version": "1.0.0",
      "groups": [ { "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**"] },
                  { "bundle": "text", "include": ["Assets/Res/Text/*.txt"] },
                  { "bundle": "notes", "include": ["Assets/Res/Text/*.note", "Assets/Res/Notes/**"] },
                  { "bundle": "media", "include": ["Assets/Res/UI/*", "Assets/Res/Pics/*", "Assets/Res/Far/*", "Assets/Res/Audio/*.wav",
                                                   "Assets/Prefabs/**", "Assets/Scenes/**"] } ] })");
    // UI needs Pics, Pics needs UI and Far: each folder needs every other one of the three.
    source_.Write("Assets/Res/Pics/A.png", PngBytes(2, 2));
    source_.Write("Assets/Res/Far/F.png", PngBytes(2, 2));
    source_.Write("Assets/Res/UI/Chain.spriteatlas", R"({"texture": "Assets/Res/Pics/A.png", "sprites": {"a": [0, 0, 2, 2]}})");
    source_.Write("Assets/Res/Pics/Back.spriteatlas", R"({"texture": "Assets/Res/UI/Icons.png", "sprites": {"b": [0, 0, 2, 2]}})");
    source_.Write("Assets/Res/Pics/Far.spriteatlas", R"({"texture": "Assets/Res/Far/F.png", "sprites": {"f": [0, 0, 2, 2]}})");
    source_.Write("Assets/Res/Text/Extra.note", "a note beside the texts");
    source_.Write("Assets/Res/Notes/Other.note", "a note of its own folder");
  }

  // Builds into `package` and reads its manifest.
  std::shared_ptr<engine::AssetBundleManifest> Build(const fs::path& package, std::string* err = nullptr) {
    auto built = source_.Build(package, out_.File("server"));
    EXPECT_EQ(built.exit_code, 0) << built.err;
    if (err) *err = built.err;
    auto root = engine::AssetBundle::LoadFromFile(package / "aa/AssetBundles", 0);
    if (!root) {
      ADD_FAILURE() << root.message();
      return nullptr;
    }
    auto manifest = engine::AssetBundleManifest::LoadFrom(**root);
    if (!manifest) ADD_FAILURE() << manifest.message();
    return manifest ? *manifest : nullptr;
  }

  ContentSource source_;
  testsupport::TempDir out_;
};

TEST_F(BundleManifestBuild, NamesFoldersWithTheirGroupsFileAndEveryBundleTheyNeed) {
  std::string err;
  auto manifest = Build(out_.File("package"), &err);
  ASSERT_NE(manifest, nullptr);
  EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("prefabs.pkg", "res_audio.pkg", "res_far.pkg", "res_notes.pkg", "res_pics.pkg",
                                                          "res_text.pkg", "res_ui.pkg", "scenes.scn", "scripts.pkg"));
  EXPECT_EQ(manifest->FileOf("res_ui.pkg"), "media.bundle");
  EXPECT_EQ(manifest->FileOf("scripts.pkg"), "scripts.bundle") << "a remote group's folders too";
  EXPECT_EQ(manifest->FileOf("res_notes.pkg"), "notes.bundle");
  EXPECT_THAT(manifest->GetAllDependencies("res_ui.pkg"), ElementsAre("res_far.pkg", "res_pics.pkg"));
  EXPECT_THAT(manifest->GetAllDependencies("res_pics.pkg"), ElementsAre("res_far.pkg", "res_ui.pkg"));
  EXPECT_TRUE(manifest->GetAllDependencies("res_far.pkg").empty());

  EXPECT_EQ(manifest->FileOf("res_text.pkg"), "text.bundle") << "the first group in layout order keeps a split folder";
  EXPECT_NE(err.find("contentc: warning: " + (source_.root() / "Assets/Res/Text/Extra.note").string() +
                     ": its folder's bundle name res_text.pkg belongs to text.bundle"),
            std::string::npos)
      << err;
}

TEST_F(BundleManifestBuild, TwoBuildsWriteTheSameRootBundle) {
  Build(out_.File("one"));
  Build(out_.File("two"));
  EXPECT_EQ(ReadBytes(out_.File("one") / "aa/AssetBundles"), ReadBytes(out_.File("two") / "aa/AssetBundles"));
}

}  // namespace
}  // namespace contenttest
