// ResManager's built-in and bundle path: paths without "Resources/" reach the asset bundle manager,
// paths with it the built-in resources, synchronously, stepped and asynchronously, and from scripts.
#include "engine/content/template_asset.h"
#include "engine/content/text_asset.h"
#include "resources/res_manager.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace bundletest {
namespace {

using Common::Utils::AssetInfo;
using Common::Utils::ResManager;

// Drives ResManager's path-based loads, first from C++ and then from Lua, and compares what
// reaches the callbacks with the known content. LoadOverFrames turns a callback load into an asset
// plus its progress values, stepping the engine in between, and TextOf reduces a result to a
// string. A null or non-text result gives "<no text>", so a bad load shows up as a failed
// comparison instead of a null dereference.
std::string TextOf(const std::shared_ptr<engine::ContentObject>& object) {
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(object);
  return text ? text->text() : "<no text>";
}

class ResManagerAssets : public BundleTest {
 protected:
  static ResManager* res() { return ResManager::Instance(); }
  // LoadAsync, stepping until `loaded` is called; the asset and every progress value.
  std::pair<std::shared_ptr<engine::ContentObject>, std::vector<float>> LoadOverFrames(const std::string& path) {
    std::pair<std::shared_ptr<engine::ContentObject>, std::vector<float>> out;
    bool called = false;
    res()->LoadAsync(path, [&](auto asset) { out.first = asset, called = true; }, [&](float p) { out.second.push_back(p); });
    // Checked before any frame is stepped, so this helper suits only paths whose record does not
    // hold its asset yet; a held asset is answered inside LoadAsync and would fail here.
    EXPECT_FALSE(called) << path << ": a later frame";
    // This expectation does not stop the helper: after a timeout the caller gets a null asset and
    // whatever progress arrived.
    EXPECT_TRUE(StepUntil([&] { return called; })) << path;
    return out;
  }
};

TEST_F(ResManagerAssets, LoadReachesTheBundleManagerForPathsWithoutResources) {
  AssetInfo* info = nullptr;
  std::shared_ptr<engine::ContentObject> hello = res()->Load(kHello, &info);
  EXPECT_EQ(TextOf(hello), "hello");
  // The second call passes no info pointer but still counts on the same record, which is why
  // RefCount is 2 below.
  EXPECT_EQ(res()->Load(kHello), hello);
  EXPECT_EQ(info->RefCount(), 2);
  EXPECT_TRUE(info->IsDone());
  EXPECT_TRUE(log_->Contains("[AssetsBundleManager]: AssetsBundleManager init!"));

  auto [asset, progress] = LoadOverFrames(PictureKey(1));
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->name(), PictureKey(1));
  // Fatal on purpose, since back() on an empty vector is undefined.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);

  std::shared_ptr<engine::ContentObject> stepped;
  res()->LoadCoroutine(PictureKey(3), [&](auto a) { stepped = a; });
  // Waits on the pointer itself, so a null delivery would run into the time limit.
  ASSERT_TRUE(StepUntil([&] { return stepped != nullptr; }));
  EXPECT_EQ(stepped->name(), PictureKey(3));
}

TEST_F(ResManagerAssets, APathWithResourcesLoadsTheBuiltInResourceWithoutTheBundleManager) {
  AssetInfo* info = nullptr;
  auto canvas = std::dynamic_pointer_cast<engine::ObjectTemplateAsset>(res()->Load("Resources/Templates/Canvas", &info));
  ASSERT_NE(canvas, nullptr);
  // The record's path loses the "Resources/" prefix, while the dictionary key keeps the full
  // string.
  EXPECT_EQ(info->Path(), "Templates/Canvas");
  EXPECT_EQ(res()->_dicAssetInfo.count("Resources/Templates/Canvas"), 1u) << "still found under the path first given";
  EXPECT_FALSE(log_->Contains("AssetsBundleManager init!"));
}

TEST_F(ResManagerAssets, WhatNoBundleHoldsComesFromTheBuiltInResourcesNowOrByRequest) {
  // Without the "Resources/" prefix the bundles are asked first, and the built-in note answers
  // because none of them holds this path.
  EXPECT_EQ(TextOf(res()->Load("Text/Note")), "built-in note");
  auto [asset, progress] = LoadOverFrames("Templates/Canvas");
  EXPECT_NE(std::dynamic_pointer_cast<engine::ObjectTemplateAsset>(asset), nullptr);
  EXPECT_EQ(progress.back(), 1.0f);

  // A missing asset must still call back, with null; without that call LoadOverFrames would report
  // a timeout.
  auto [missing, ignored] = LoadOverFrames("Assets/Res/Text/Missing.txt");
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(res()->Load("Text/Missing"), nullptr);
  EXPECT_EQ(res()->LoadInstantiate("Text/Missing"), nullptr);
  EXPECT_TRUE(log_->Contains("Error: null Instantiate _obj"));
}

TEST_F(ResManagerAssets, ARecordThatHoldsItsAssetAnswersLoadAsyncAtOnce) {
  std::shared_ptr<engine::ContentObject> hello = res()->Load(kHello);
  std::shared_ptr<engine::ContentObject> answered;
  // No frame is stepped before the comparison, so the callback has to run inside the call.
  res()->LoadAsync(kHello, [&](auto asset) { answered = asset; });
  EXPECT_EQ(answered, hello);
}

TEST_F(ResManagerAssets, WithoutTheRootBundleOnlyTheAsynchronousPathFallsBackToTheBuiltInResources) {
  // Must precede the first load, so that the root bundle is looked up in the replaced folder. Load
  // then gives null for a note that LoadAsync still finds.
  engine_->packageFiles().SetRoot(dir_.File("empty"));
  EXPECT_EQ(res()->Load("Text/Note"), nullptr);
  EXPECT_TRUE(log_->Contains("[AssetsBundleManager]: the root bundle AssetBundles cannot be loaded"));
  auto [asset, progress] = LoadOverFrames("Text/Note");
  EXPECT_EQ(TextOf(asset), "built-in note");
}

TEST_F(ResManagerAssets, ScriptsLoadFromBundlesAndBuiltInResources) {
  luaapitest::HostApiLua lua;
  lua.Run("res = Common.Utils.ResManager.Instance");
  lua.Run("hello = res:Load('" + kHello + "') note = res:Load('Resources/Text/Note')");
  EXPECT_EQ(lua.Str("hello.text .. '/' .. note.text"), "hello/built-in note");
  lua.Run("res:LoadAsync('" + PictureKey(2) + "', function(a) picture = a end, function(p) last = p end)");
  // Progress goes to the global last, which is read once picture is set; its final value prints as
  // "1.0" because it crosses into Lua as a float.
  ASSERT_TRUE(StepUntil([&] { return lua.Str("picture ~= nil") == "true"; }));
  EXPECT_EQ(lua.Str("picture.name"), PictureKey(2));
  EXPECT_EQ(lua.Str("last"), "1.0");
  lua.Run("res:LoadCoroutine('Text/Note', function(a) stepped = a end)");
  ASSERT_TRUE(StepUntil([&] { return lua.Str("stepped ~= nil") == "true"; }));
  EXPECT_EQ(lua.Str("stepped.text"), "built-in note");
}

}  // namespace
}  // namespace bundletest
