// A content source tree mounted for development: keys are its files, read directly, synchronously and
// afresh; keys outside it, of its layout or through links that leave it are refused; the framework's
// synchronous keyed loads work on it; nothing is to download.
#include <algorithm>

#include "base/game_define.h"
#include "engine/content/audio_clip.h"
#include "engine/content/material.h"
#include "engine/content/scene_instance.h"
#include "engine/content/source_tree_locator.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/template_asset.h"
#include "engine/content/text_asset.h"
#include "engine/content/texture.h"
#include "engine/core/transform.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::OperationStatus;
using engine::ResourceType;

// Mounts a folder of source files as the content and checks that its keys load straight from disk,
// inside the call. The paths listed here are passed to the mount as the tree's layout; they lie in
// the folder but are neither listed nor loadable as keys. SourceTree tests the content system
// directly: listing, typing by file name, refusals, re-reading and replacing the tree.
// SourceTreeKeyed puts the framework's loaders on top, where synchronous calls return finished
// results and recorded requests are delivered over later updates.
const std::vector<fs::path> kLayoutParts = {"content.json", "version.txt", "Resources", "build_settings.json"};

// Mounts the tree in the constructor, so the tests begin with it in place and need no Initialize,
// package or server.
class SourceTree : public testsupport::EngineTest {
 protected:
  SourceTree() { EXPECT_TRUE(content().MountSourceTree(source_.root(), kLayoutParts)); }

  static engine::ContentSystem& content() { return engine::ContentSystem::Instance(); }

  // A tree of the test's own, so files and links added by one test do not show in another.
  ContentSource source_;
};

TEST_F(SourceTree, InitialisationReadsNothingAndTheTreeIsTheContent) {
  EXPECT_TRUE(content().ServesSourceTree());
  auto init = content().InitializeAsync();
  ASSERT_TRUE(init.IsDone());
  ASSERT_EQ(init.Status(), OperationStatus::Succeeded) << init.Error();
  // What initialisation hands back is the mounted tree itself, in the place where a packaged game
  // would get its catalog.
  EXPECT_EQ(init.Result(), content().SourceTree());
  EXPECT_EQ(content().runtimeSettings(), nullptr) << "no settings.json was needed";

  // The comparison is of whole vectors, so it fixes the order of the keys as well as the set: a
  // new file in the sample tree must be added here at its sorted place.
  const std::vector<std::string> keys = content().SourceTree()->Keys();
  EXPECT_EQ(keys, (std::vector<std::string>{"Assets/Prefabs/Box.template.json", "Assets/Res/Audio/Click.wav", "Assets/Res/Text/English.txt",
                                            "Assets/Res/UI/Glint.mat.json", "Assets/Res/UI/Icons.png", "Assets/Res/UI/Icons.spriteatlas",
                                            "Assets/Scenes/Level.scene.json", "Assets/Scripts/Main.txt"}))
      << "the layout file, version record, build settings and built-in folder are not keys";

  // The files are already local, so the size is 0 and the dependency download succeeds at once,
  // with no frame stepped. Callers can run the same download flow over a tree as over a package.
  auto size = content().GetDownloadSizeAsync({std::string("Assets/Scripts/Main.txt"), std::string("Assets/Res/UI/Icons.png")});
  ASSERT_TRUE(size.IsDone());
  EXPECT_EQ(size.Result(), 0);
  EXPECT_EQ(content().DownloadDependenciesAsync({std::string("Assets/Scripts/Main.txt")}).Status(), OperationStatus::Succeeded);
}

TEST_F(SourceTree, EveryKindLoadsInsideTheCallWithTheTypeItsNameGives) {
  // Four of the names end in .json or .txt and say little by that alone; the part before, as in
  // .mat.json or .scene.json, is what tells a material from a scene.
  struct Case {
    const char* key;
    ResourceType type;
  };
  const Case cases[] = {
      {"Assets/Scripts/Main.txt", ResourceType::TextAsset},         {"Assets/Prefabs/Box.template.json", ResourceType::ObjectTemplate},
      {"Assets/Res/UI/Glint.mat.json", ResourceType::Material},     {"Assets/Res/UI/Icons.spriteatlas", ResourceType::SpriteAtlas},
      {"Assets/Res/UI/Icons.png", ResourceType::Texture},           {"Assets/Res/Audio/Click.wav", ResourceType::AudioClip},
      {"Assets/Scenes/Level.scene.json", ResourceType::Scene},
  };
  for (const Case& c : cases) {
    auto handle = content().LoadAssetAsync(c.key);
    ASSERT_TRUE(handle.IsDone()) << c.key;
    ASSERT_EQ(handle.Status(), OperationStatus::Succeeded) << c.key << ": " << handle.Error();
    // The load asked for no type, so this one was derived from the key.
    EXPECT_EQ(handle.Result()->resourceType(), c.type) << c.key;
    EXPECT_EQ(handle.Result()->name(), c.key);
    content().Release(handle);
  }

  auto atlas = content().LoadAssetAsync<engine::SpriteAtlas>(std::string("Assets/Res/UI/Icons.spriteatlas"));
  ASSERT_TRUE(atlas.Result() && atlas.Result()->GetSprite("right")) << atlas.Error();
  EXPECT_EQ(atlas.Result()->texture()->width(), 4) << "the atlas read its texture from the tree";
  // The same key gave a Texture in the table above. Asked for as a Sprite, the image becomes one
  // sprite that covers its full width of 4.
  auto sprite = content().LoadAssetAsync<engine::Sprite>(std::string("Assets/Res/UI/Icons.png"));
  ASSERT_TRUE(sprite.Result()) << sprite.Error();
  EXPECT_EQ(sprite.Result()->rect().width, 4);
  // An explicit type narrows the lookup, and a key whose own type does not fit is not found,
  // instead of its bytes going to the wrong decoder.
  EXPECT_EQ(content().LoadAssetAsync("Assets/Scripts/Main.txt", ResourceType::Texture).Status(), OperationStatus::Failed)
      << "a text is not located as a texture";

  auto box = content().InstantiateAsync(std::string("Assets/Prefabs/Box.template.json"));
  ASSERT_TRUE(box.IsDone() && box.Result()) << box.Error();
  EXPECT_EQ(box.Result()->name(), "Box");
  EXPECT_EQ(box.Result()->transform()->childCount(), 1);
  auto scene = content().LoadSceneAsync(std::string("Assets/Scenes/Level.scene.json"));
  ASSERT_TRUE(scene.Result()) << scene.Error();
  EXPECT_EQ(scene.Result()->root()->name(), "LevelRoot");
}

TEST_F(SourceTree, KeysOutsideTheTreeOrOfItsLayoutAreRefusedWithTheirReason) {
  testsupport::TempDir outside;
  WriteFile(outside.File("secret.txt"), "not content");
  // One link to a file and one to a folder, because the two are refused for different reasons in
  // the table below.
  fs::create_symlink(outside.File("secret.txt"), source_.root() / "Assets/Leak.txt");
  fs::create_symlink(outside.path(), source_.root() / "Assets/Elsewhere");

  struct Case {
    std::string key;
    std::string reason;  // what the source-tree provider says when asked for it directly
  };
  // Covers the ways a key can miss: no such file, climbing out with "..", an absolute path, an
  // empty segment as in "Assets//Scripts", a layout part or something below one, and links. Both
  // "Assets/../../secret.txt" and "../secret.txt" are refused for the segment itself, whether or
  // not the target exists.
  const Case cases[] = {
      {"Assets/Nowhere.txt", "no file Assets/Nowhere.txt in the source tree"},
      {"Assets/../../secret.txt", "has a \"..\" segment"},
      {"../secret.txt", "has a \"..\" segment"},
      {outside.File("secret.txt").string(), "is an absolute path"},
      {"Assets//Scripts/Main.txt", "is not a plain relative path"},
      {"content.json", "belongs to the source tree's layout"},
      {"Resources/Templates/Canvas.template.json", "belongs to the source tree's layout"},
      {"Assets/Leak.txt", "is a link that leads outside the source tree"},
      {"Assets/Elsewhere/secret.txt", "passes through a linked folder"},
  };
  for (const Case& c : cases) {
    // The ordinary route stops at the lookup, which reports only that the key has no location.
    auto located = content().LoadAssetAsync(c.key);
    EXPECT_EQ(located.Status(), OperationStatus::Failed) << c.key;
    EXPECT_NE(located.Error().find("No location found for key '" + c.key + "'"), std::string::npos) << located.Error();

    // A location made by hand skips that lookup and goes straight to the provider. The provider
    // must therefore apply the same rules itself, and it is the one that gives the exact reason.
    auto direct = std::make_shared<engine::BasicResourceLocation>(c.key, c.key, engine::kSourceTreeProviderId, ResourceType::TextAsset);
    auto read = content().LoadAssetAsync(direct);
    ASSERT_TRUE(read.IsDone());
    EXPECT_EQ(read.Status(), OperationStatus::Failed) << c.key;
    EXPECT_NE(read.Error().find("Cannot load " + c.key + " from the source tree: "), std::string::npos) << read.Error();
    EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
  }

  // A key that is located and read but cannot be decoded. The error must still say which file in
  // the tree it came from.
  source_.Write("Assets/Prefabs/Broken.template.json", "{");
  auto broken = content().LoadAssetAsync("Assets/Prefabs/Broken.template.json");
  EXPECT_EQ(broken.Status(), OperationStatus::Failed);
  EXPECT_NE(broken.Error().find("Assets/Prefabs/Broken.template.json in the source tree: "), std::string::npos) << broken.Error();
}

// The key is looked up before its file exists and found right after the write, with no new mount:
// neither the listing nor a failed lookup may be remembered.
TEST_F(SourceTree, FilesAddedOrChangedWhileRunningAreReadAtTheNextLoad) {
  EXPECT_TRUE(content().Locate("Assets/Scripts/Later.txt").empty());
  source_.Write("Assets/Scripts/Later.txt", "first");
  auto first = content().LoadAssetAsync<engine::TextAsset>(std::string("Assets/Scripts/Later.txt"));
  ASSERT_TRUE(first.Result()) << first.Error();
  EXPECT_EQ(first.Result()->text(), "first");
  const std::vector<std::string> keys = content().SourceTree()->Keys();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Assets/Scripts/Later.txt"), keys.end());

  source_.Write("Assets/Scripts/Later.txt", "second");
  auto second = content().LoadAssetAsync<engine::TextAsset>(std::string("Assets/Scripts/Later.txt"));
  ASSERT_TRUE(second.Result()) << second.Error();
  EXPECT_EQ(second.Result()->text(), "second") << "tree loads are not shared: each reads the file";
  // The earlier asset is still held and keeps the text it was read with; a later load does not
  // change it in place.
  EXPECT_EQ(first.Result()->text(), "first");
}

TEST_F(SourceTree, TheTreeStaysTheContentWhenCatalogsAreClearedAndCanBeReplaced) {
  // Clearing is the first step of the update flow's catalog switch. Here it must leave the tree
  // mounted, or that flow would end with no content at all.
  content().ClearResourceLocators();
  EXPECT_FALSE(content().Locate("Assets/Scripts/Main.txt").empty());
  EXPECT_FALSE(content().MountSourceTree(source_.root() / "Nowhere"));
  EXPECT_TRUE(log_->Contains("No content source tree at")) << "a bad root leaves the mounted tree alone";
  EXPECT_FALSE(content().Locate("Assets/Scripts/Main.txt").empty());

  ContentSource other;
  other.Write("Assets/Other.txt", "other");
  // A second mount takes the place of the first instead of joining it, hence the single locator
  // afterwards. Removing that locator is what ends serving from a tree.
  ASSERT_TRUE(content().MountSourceTree(other.root(), kLayoutParts));
  EXPECT_EQ(content().ResourceLocators().size(), 1u) << "the earlier tree was replaced";
  EXPECT_FALSE(content().Locate("Assets/Other.txt").empty());
  EXPECT_TRUE(content().RemoveResourceLocator(content().ResourceLocators()[0]));
  EXPECT_FALSE(content().ServesSourceTree());
}

// The framework's keyed loads over a mounted tree, set up as the launcher sets them up.
class SourceTreeKeyed : public SourceTree {
 protected:
  // The data path is set before KeyedAssetsEx::Init, and initialisation of the content comes last.
  // Its status is read at once, which holds because the mounted tree needs no download.
  SourceTreeKeyed() {
    engine_->application().persistentDataPath = data_.path().string();
    Common::Extend::KeyedAssetsEx::Init();
    Common::Extend::KeyedAssetsEx::InstallTransformFunc();
    EXPECT_EQ(content().InitializeAsync().Status(), OperationStatus::Succeeded);
  }
  static Common::Utils::ResManager* res() { return Common::Utils::ResManager::Instance(); }

  testsupport::TempDir data_;
};

TEST_F(SourceTreeKeyed, SynchronousLoadsAndInstancesAreDoneWithinTheCall) {
  auto main = Common::Extend::KeyedAssetsEx::LoadAsset<engine::TextAsset>("Assets/Scripts/Main.txt", nullptr);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->text(), "return { name = 'Main' }\n");

  auto material = res()->ALoadSyncEx<engine::Material>("Assets/Res/UI/Glint.mat.json");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader(), "UI/Glint");
  // The atlas is filed under the owner "ui", and unloading that owner at the end invalidates the
  // very handle returned here.
  auto atlas = res()->LuaAPI_LoadSpriteAltasSync("Assets/Res/UI/Icons.spriteatlas", Common::Utils::Owner("ui"));
  ASSERT_TRUE(atlas.IsDone() && atlas.Result()) << atlas.Error();
  EXPECT_TRUE(atlas.Result()->GetSprite("left"));
  // Ref turns false once its object is destroyed, so it can show the effect of the unload below
  // where a raw pointer could not.
  engine::Ref<engine::GameObject> box(res()->AInstantiateSyncEx("Assets/Prefabs/Box.template.json"));
  ASSERT_TRUE(box);
  EXPECT_EQ(res()->ALoadSyncEx("Assets/Nowhere.txt", ResourceType::Any), nullptr) << "no such key: no asset";

  // No owner was given when the box was made. The call filed the instance under its own key, so
  // that key is the owner to unload.
  res()->AUnload(Common::Utils::Owner("Assets/Prefabs/Box.template.json"));
  EXPECT_FALSE(box) << "the instance was filed under its key";
  res()->AUnload(Common::Utils::Owner("ui"));
  EXPECT_FALSE(atlas.IsValid());
}

TEST_F(SourceTreeKeyed, RecordRequestsDeliverTreeContentInALaterFrame) {
  std::shared_ptr<engine::TextAsset> text;
  engine::Ref<engine::GameObject> box;
  res()->ALoadAsync("Assets/Res/Text/English.txt", Common::Utils::Owner("game"),
                    [&](const engine::OperationHandle& h) { text = h.ResultAs<engine::TextAsset>(); });
  res()->AInstantiateAsync("Assets/Prefabs/Box.template.json", Common::Utils::Owner("game"),
                           [&](const engine::OperationHandle& h) { box = h.ResultAs<engine::InstantiatedObject>()->object(); });
  // Requests are only recorded by the calls above; OnUpdate and the engine step carry them
  // forward. The loop ends as soon as both have arrived and gives up after three rounds, so a lost
  // callback fails the test instead of hanging it.
  for (int i = 0; i < 3 && !(text && box); ++i) {
    res()->OnUpdate();
    Step();
  }
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("Checking for updates"), std::string::npos);
  ASSERT_TRUE(box);
  // Both requests named the owner "game", so one unload releases the text and destroys the box.
  res()->AUnload(Common::Utils::Owner("game"));
  EXPECT_FALSE(box);
}

}  // namespace
}  // namespace contenttest
