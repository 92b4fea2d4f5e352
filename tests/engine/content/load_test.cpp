// Loads from the package: done inside the call, callbacks a frame later, every asset kind, shared
// operations with counted release, tracked instances, scenes, ad-hoc locations, the transform hook
// and internal ids that would leave the package or the cache.
#include "engine/content/asset_bundle.h"
#include "engine/content/audio_clip.h"
#include "engine/content/material.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/template_asset.h"
#include "engine/content/text_asset.h"
#include "engine/content/texture.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::OperationStatus;
using engine::ResourceType;

// The tests start with the package mounted and the content system initialised, but with no remote
// catalog loaded.
class ContentLoad : public ContentTest {
 protected:
  // A fatal failure in a fixture's constructor keeps googletest from running the test body, so no
  // test goes on with a system that failed to initialise.
  ContentLoad() { Initialize(); }
};

TEST_F(ContentLoad, InitialisationReadsTheSettingsAndTheBuiltInCatalog) {
  ASSERT_EQ(content().ResourceLocators().size(), 1u);
  EXPECT_EQ(content().ResourceLocators()[0]->LocatorId(), "builtin_1.0.0");
  ASSERT_TRUE(content().runtimeSettings());
  EXPECT_EQ(content().runtimeSettings()->contentVersion, "1.0.0");
  EXPECT_FALSE(content().Locate("Assets/Res/Text/English.txt").empty());
  EXPECT_TRUE(content().Locate("Assets/Scripts/Main.txt").empty()) << "remote keys come with the remote catalog";

  // A repeated call succeeds with the locator that is already there and adds no second one.
  auto again = content().InitializeAsync();
  EXPECT_EQ(again.Status(), engine::OperationStatus::Succeeded);
  EXPECT_EQ(again.Result(), content().ResourceLocators()[0]);
  EXPECT_EQ(content().ResourceLocators().size(), 1u) << "initialised once";
}

TEST_F(ContentLoad, APackageLoadIsDoneInsideTheCallAndCallsBackInTheNextFrame) {
  auto text = content().LoadAssetAsync<engine::TextAsset>("Assets/Res/Text/English.txt");
  // No frame has been stepped since the call, so being done here means the load finished inside
  // it.
  ASSERT_TRUE(text.IsDone());
  ASSERT_EQ(text.Status(), OperationStatus::Succeeded) << text.Error();
  EXPECT_NE(text.Result()->text().find("Checking for updates"), std::string::npos);
  EXPECT_FLOAT_EQ(text.PercentComplete(), 1.0f);

  // 0 stands for "not called yet"; the callback overwrites it with the number of the frame it runs
  // in.
  std::uint64_t called_in = 0;
  // The operation is already done when the callback is added, yet it is not run on the spot. It is
  // queued, so callers see the same order whether a load was quick or slow.
  text.OnCompleted([&](const engine::TypedOperationHandle<engine::TextAsset>& h) {
    called_in = Frame();
    EXPECT_EQ(h.Result()->name(), "Assets/Res/Text/English.txt");
  });
  // Read after registering and before the step: if this is frame 7, the callback has to report 8.
  const std::uint64_t frame = Frame();
  EXPECT_EQ(called_in, 0u);
  Step();
  EXPECT_EQ(called_in, frame + 1);
  content().Release(text);
}

TEST_F(ContentLoad, EveryAssetKindLoadsFromItsBundle) {
  // The handles returned here are mostly temporaries that die with their statement. Their release
  // waits for the next completion step, and this test steps no frame; the results are kept by
  // their own pointers.
  auto load = [&](const char* key, ResourceType type) {
    auto handle = content().LoadAssetAsync(key, type);
    EXPECT_EQ(handle.Status(), OperationStatus::Succeeded) << key << ": " << handle.Error();
    return handle;
  };
  auto texture = load("Assets/Res/UI/Icons.png", ResourceType::Texture).ResultAs<engine::Texture>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 4);
  // The same key gives a texture or a sprite depending on the type asked for. As a sprite, the
  // picture is covered from edge to edge, hence the width of 4.
  auto sprite = load("Assets/Res/UI/Icons.png", ResourceType::Sprite).ResultAs<engine::Sprite>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect().width, 4);
  auto atlas = load("Assets/Res/UI/Icons.spriteatlas", ResourceType::SpriteAtlas).ResultAs<engine::SpriteAtlas>();
  // The atlas is tested first, so GetSprite is not called on a null result.
  ASSERT_TRUE(atlas && atlas->GetSprite("right"));
  // The source tree places "right" at x 2 with a size of 2 by 2, which is the right half of the 4
  // by 2 picture.
  EXPECT_EQ(atlas->GetSprite("right")->rect(), (engine::Rect{2, 0, 2, 2}));
  EXPECT_EQ(atlas->texture()->height(), 2);
  // Any leaves the kind open, and the asset still comes back as a Material.
  auto material = load("Assets/Res/UI/Glint.mat.json", ResourceType::Any).ResultAs<engine::Material>();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader(), "UI/Glint");
  EXPECT_FLOAT_EQ(material->GetFloat("_Speed"), 1.5f);
  EXPECT_TRUE(material->IsKeywordEnabled("GLINT_ON"));
  auto clip = load("Assets/Res/Audio/Click.wav", ResourceType::AudioClip).ResultAs<engine::AudioClip>();
  ASSERT_TRUE(clip);
  // The fixture writes four data bytes, two for each sample, so the clip has 4 / 2 = 2 samples.
  EXPECT_EQ(clip->samples(), 2u);
  EXPECT_TRUE(load("Assets/Prefabs/Box.template.json", ResourceType::ObjectTemplate).ResultAs<engine::ObjectTemplateAsset>());

  // An unknown key gives a handle that is already done and failed, with the key in its error, so
  // the caller needs no separate path for it.
  auto missing = content().LoadAssetAsync("Assets/Nowhere.txt");
  EXPECT_TRUE(missing.IsDone());
  EXPECT_EQ(missing.Status(), OperationStatus::Failed);
  EXPECT_NE(missing.Error().find("No location found for key 'Assets/Nowhere.txt'"), std::string::npos) << missing.Error();
  // The key exists, but as text. Asking for a texture fails instead of handing out an object of
  // another type.
  auto wrong_type = content().LoadAssetAsync("Assets/Res/Text/English.txt", ResourceType::Texture);
  EXPECT_EQ(wrong_type.Status(), OperationStatus::Failed);
}

TEST_F(ContentLoad, LoadsOfOneLocationShareOneOperationUntilTheLastRelease) {
  // Two acquisitions of one asset: they compare as different handles but point to the same result.
  auto first = content().LoadAssetAsync("Assets/Res/Text/English.txt");
  auto second = content().LoadAssetAsync("Assets/Res/Text/English.txt");
  EXPECT_FALSE(first == second) << "each load is its own acquisition";
  EXPECT_EQ(first.Result(), second.Result()) << "of one shared operation";
  EXPECT_EQ(content().SharedOperationCount(), 2u);  // the asset and its bundle
  // The first dependency of the asset's location is its bundle. Loading it directly joins the
  // operation that the asset load started, so the count stays at 2.
  auto bundle = content().LoadAssetAsync(content().Locate("Assets/Res/Text/English.txt")[0]->Dependencies()[0]);
  EXPECT_EQ(content().SharedOperationCount(), 2u) << "the bundle's load is the one the asset depends on";
  // This pointer keeps the bundle object alive so that IsLoaded can be asked later; it does not
  // keep the bundle loaded.
  auto opened = bundle.ResultAs<engine::AssetBundleResource>()->GetAssetBundle();
  // Gives back the test's own hold, so that from here on the bundle stays loaded through the asset
  // alone.
  content().Release(bundle);

  // A copy shares the acquisition of its original, so releasing through the copy also makes first
  // invalid. second is an acquisition of its own and is not touched.
  auto copy = first;
  EXPECT_TRUE(copy.Release());
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(first.Release()) << "a released acquisition is not released twice";
  EXPECT_TRUE(second.IsValid()) << "the other load still holds the operation";
  EXPECT_TRUE(opened->IsLoaded());
  // With the last holder gone the asset operation ends and lets go of its dependency, which
  // unloads the bundle: the count falls from 2 to 0 in one call, without a frame.
  content().Release(second);
  EXPECT_FALSE(second.IsValid());
  EXPECT_FALSE(opened->IsLoaded()) << "the last release unloads the bundle";
  EXPECT_EQ(content().SharedOperationCount(), 0u);

  auto fresh = content().LoadAssetAsync("Assets/Res/Text/English.txt");
  EXPECT_EQ(fresh.Status(), OperationStatus::Succeeded) << "a later load opens the bundle again";
  EXPECT_TRUE(fresh.Result() != nullptr);
  // An empty handle is invalid and reads as done, so waiting on it never hangs.
  EXPECT_FALSE(engine::OperationHandle().IsValid());
  EXPECT_TRUE(engine::OperationHandle().IsDone());
}

TEST_F(ContentLoad, ATrackedInstanceDiesWithItsHandle) {
  auto parent = engine::GameObject::Create("Parent");
  auto tracked = content().InstantiateAsync("Assets/Prefabs/Box.template.json", parent->transform());
  auto untracked = content().InstantiateAsync("Assets/Prefabs/Box.template.json", nullptr, false, false);
  ASSERT_TRUE(tracked.IsDone());
  // A Ref reads as false once its object is destroyed, which lets the test see the destruction
  // without touching a dead object.
  engine::Ref<engine::GameObject> box(tracked.Result());
  engine::Ref<engine::GameObject> loose(untracked.Result());
  ASSERT_TRUE(box && loose);
  EXPECT_NE(box.get(), loose.get());
  EXPECT_EQ(box->name(), "Box");
  EXPECT_EQ(box->transform()->parent(), parent->transform());
  // The template gives Box a single child, Lid.
  EXPECT_EQ(box->transform()->childCount(), 1);

  content().Release(tracked);
  EXPECT_FALSE(box) << "released: destroyed";
  // Gives back the load but leaves the instance alone; without tracking, its lifetime is no longer
  // tied to the handle.
  content().Release(untracked);
  EXPECT_TRUE(loose) << "not tracked: kept";
}

TEST_F(ContentLoad, ASceneReplacesTheActiveSceneUntilItIsUnloaded) {
  auto before = engine::GameObject::Create("Before");
  // The Ref is taken before the load, as the load destroys the object it watches.
  engine::Ref<engine::GameObject> old(before);
  // No mode is given, so this uses the default, which replaces the active scene.
  auto scene = content().LoadSceneAsync("Assets/Scenes/Level.scene.json");
  ASSERT_EQ(scene.Status(), OperationStatus::Succeeded) << scene.Error();
  EXPECT_FALSE(old) << "single mode replaces the active scene";
  engine::Ref<engine::GameObject> root(scene.Result()->root());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "LevelRoot");
  EXPECT_EQ(root->scene(), engine_->activeScene());

  // Loads the same scene a second time beside the first. The false holds back activation, so the
  // root exists but stays inactive until Activate is called.
  auto additive = content().LoadSceneAsync("Assets/Scenes/Level.scene.json", engine::SceneLoadMode::Additive, false);
  engine::Ref<engine::GameObject> added(additive.Result()->root());
  EXPECT_FALSE(added->activeSelf()) << "not activated on load";
  additive.Result()->Activate();
  EXPECT_TRUE(added->activeSelf());

  // Unloading destroys the additive scene's objects and uses up its handle, so no Release may be
  // expected from the caller afterwards. The first scene, though loaded from the same key, keeps
  // its root.
  auto unload = content().UnloadSceneAsync(additive);
  EXPECT_EQ(unload.Status(), OperationStatus::Succeeded);
  EXPECT_FALSE(added);
  EXPECT_TRUE(root);
  EXPECT_FALSE(additive.IsValid()) << "released with the unload";
  content().Release(scene);
  EXPECT_FALSE(root) << "releasing the scene handle unloads it";
  // The handle was released just above, so there is nothing left to unload. The call answers with
  // a failed operation.
  EXPECT_EQ(content().UnloadSceneAsync(scene).Status(), OperationStatus::Failed);
}

TEST_F(ContentLoad, AdHocLocationsLoadThroughTheirProviders) {
  // The location is made by hand and stands in no catalog. Its provider id picks who loads it and
  // its resource type what the bytes become.
  auto settings_location = std::make_shared<engine::BasicResourceLocation>(
      "RuntimeData", content().RuntimePath() + "/settings.json", engine::kFileDataProviderId, ResourceType::RuntimeSettings);
  auto settings = content().LoadAssetAsync<engine::RuntimeSettings>(settings_location);
  ASSERT_TRUE(settings.IsDone());
  ASSERT_TRUE(settings.Result()) << settings.Error();
  EXPECT_EQ(settings.Result()->catalogLocations.size(), 2u);

  // The braced name in the id is filled in at load time, so a location can be written without
  // knowing where the package lies. The text read back is the version.txt of the source tree.
  auto record = std::make_shared<engine::BasicResourceLocation>("v", "{engine.ContentRuntimePath}/version.txt",
                                                                engine::kFileDataProviderId, ResourceType::TextAsset);
  auto text = content().LoadAssetAsync<engine::TextAsset>(record);
  ASSERT_TRUE(text.Result()) << text.Error();
  EXPECT_EQ(text.Result()->text(), "return { app_ver = \"1.0.0\" }\n");

  // An unregistered provider id shows up as an error on the handle, like other load failures.
  auto nobody = std::make_shared<engine::BasicResourceLocation>("x", "x", "Nobody.Provider", ResourceType::TextAsset);
  EXPECT_NE(content().LoadAssetAsync(nobody).Error().find("No provider with id 'Nobody.Provider'"), std::string::npos);
}

TEST_F(ContentLoad, TheTransformHookDecidesWhatProvidersOpen) {
  std::vector<std::string> asked;
  content().SetInternalIdTransform([&](const engine::ResourceLocation& location) {
    asked.push_back(location.PrimaryKey());
    // The options are null for a location that is not a bundle. Such a location gets its own
    // internal id back, so the hook redirects bundles and leaves assets as they are.
    const engine::BundleRequestOptions* options = engine::BundleOptionsOf(location);
    // Bundles by their stable name, the way a redirect addresses them.
    return options ? content().RuntimePath() + "/" + options->bundleName : location.InternalId();
  });
  // Removes the bundle file under the name the catalog gives. The load can now succeed only if the
  // provider opens the stable name returned by the hook.
  fs::remove(package() / "aa" / content().Locate("Assets/Res/Text/English.txt")[0]->Dependencies()[0]->PrimaryKey());
  auto text = content().LoadAssetAsync("Assets/Res/Text/English.txt");
  EXPECT_EQ(text.Status(), OperationStatus::Succeeded) << text.Error();
  // One call for the bundle and one for the asset. The Locate above adds none, so looking up a key
  // does not run the hook.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].starts_with("text_")) << "the bundle first";
  EXPECT_EQ(asked[1], "Assets/Res/Text/English.txt");
}

TEST_F(ContentLoad, InternalIdsThatLeaveThePackageOrTheCacheAreRefused) {
  testsupport::TempDir outside;
  // The real bundle's location supplies a valid file name and the matching request options for the
  // made-up locations below.
  const auto real = content().Locate("Assets/Res/Text/English.txt")[0]->Dependencies()[0];
  // The copy is a working bundle, so a failure to load it has to come from where it lies and not
  // from its content.
  fs::copy_file(package() / "aa/text.bundle", outside.File("text.bundle"));
  // The second and third ids lead back to the real file inside the package; they are refused for
  // the way they are written, even though the target exists.
  const std::string cases[] = {
      outside.File("text.bundle").string(),                       // a bundle, but elsewhere
      "{engine.ContentRuntimePath}/../aa/" + real->PrimaryKey(),  // back in by "..", still refused
      "../package/aa/" + real->PrimaryKey(),
      "file:///etc/passwd",
  };
  for (const std::string& id : cases) {
    SCOPED_TRACE(id);
    auto bundle = std::make_shared<engine::BasicResourceLocation>("evil.bundle", id, engine::kAssetBundleProviderId,
                                                                  ResourceType::AssetBundle, std::vector<engine::ResourceLocationPtr>{},
                                                                  real->Data());
    // The asset names the refused bundle as its dependency, so the refusal has to travel from the
    // bundle's operation to the asset's handle, where the error text is checked.
    auto asset = std::make_shared<engine::BasicResourceLocation>("Assets/Res/Text/English.txt", "Assets/Res/Text/English.txt",
                                                                 engine::kBundledAssetProviderId, ResourceType::TextAsset,
                                                                 std::vector<engine::ResourceLocationPtr>{bundle});
    auto handle = content().LoadAssetAsync(asset);
    EXPECT_EQ(handle.Status(), OperationStatus::Failed);
    EXPECT_NE(handle.Error().find("Refused bundle path"), std::string::npos) << handle.Error();
    // The same id goes through the file provider as well, which has its own check and its own
    // wording, so neither provider can be used to get round the other.
    auto text = content().LoadAssetAsync(std::make_shared<engine::BasicResourceLocation>("t", id, engine::kFileDataProviderId, ResourceType::TextAsset));
    EXPECT_NE(text.Error().find("Refused to read"), std::string::npos) << text.Error();
  }
}

}  // namespace
}  // namespace contenttest
