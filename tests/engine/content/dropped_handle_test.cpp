// Handles whose last copy goes without a release: released in the next completion step through the
// same path as Release (bundles unloaded, what the handle made destroyed, dependencies and shared
// operations let go), never twice, and still released when no frame is to come.
#include "engine/content/asset_bundle.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

using engine::OperationStatus;

const std::string kText = "Assets/Res/Text/English.txt";
const std::string kBox = "Assets/Prefabs/Box.template.json";
const std::string kLevel = "Assets/Scenes/Level.scene.json";

class DroppedHandle : public ContentTest {
 protected:
  DroppedHandle() { Initialize(); }

  // The bundle a key's asset comes from, through a load released at once (so only other
  // acquisitions keep it loaded).
  std::shared_ptr<engine::AssetBundle> BundleOf(const std::string& key) {
    auto load = content().LoadAssetAsync(content().Locate(key)[0]->Dependencies()[0]);
    auto bundle = load.ResultAs<engine::AssetBundleResource>()->GetAssetBundle();
    content().Release(load);
    return bundle;
  }
};

// What an instantiation or scene load made (empty for other loads).
engine::Ref<engine::GameObject> MadeBy(const engine::OperationHandle& handle) {
  if (auto scene = handle.ResultAs<engine::SceneInstance>()) return scene->root();
  return handle.ResultAs<engine::GameObject>();
}

TEST_F(DroppedHandle, TheLastCopyGoingReleasesTheAcquisitionInTheNextCompletionStep) {
  struct Case {
    const char* name;
    std::string key;  // whose bundle the handle holds
    bool makes;       // an object the release destroys
    std::function<engine::OperationHandle(engine::ContentSystem&)> start;
  };
  const Case cases[] = {
      {"a bundle load", kText, false, [](auto& c) { return c.LoadAssetAsync(c.Locate(kText)[0]->Dependencies()[0]); }},
      {"an asset load holding its bundle as dependency", kText, false, [](auto& c) { return c.LoadAssetAsync(kText); }},
      {"a tracked instantiation", kBox, true, [](auto& c) { return c.InstantiateAsync(kBox).Untyped(); }},
      {"an additive scene load", kLevel, true,
       [](auto& c) { return c.LoadSceneAsync(kLevel, engine::SceneLoadMode::Additive).Untyped(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<engine::AssetBundle> bundle;
    engine::Ref<engine::GameObject> made;
    {
      engine::OperationHandle handle = c.start(content());
      ASSERT_EQ(handle.Status(), OperationStatus::Succeeded) << handle.Error();
      bundle = BundleOf(c.key);
      made = MadeBy(handle);
      ASSERT_EQ(static_cast<bool>(made), c.makes);
      engine::OperationHandle copy = handle;  // copies share the acquisition: the last one counts
    }
    EXPECT_TRUE(bundle->IsLoaded()) << "nothing is released inside the drop";
    EXPECT_EQ(static_cast<bool>(made), c.makes);
    Step();
    EXPECT_FALSE(bundle->IsLoaded()) << "the bundle is unloaded";
    EXPECT_EQ(content().SharedOperationCount(), 0u) << "no shared operation is left";
    EXPECT_FALSE(made) << "what the handle made is destroyed";
  }
}

TEST_F(DroppedHandle, OtherAcquisitionsKeepTheOperationAndAReleasedOneIsNotReleasedAgain) {
  auto kept = content().LoadAssetAsync(kText);
  auto bundle = BundleOf(kText);
  {
    auto released = content().LoadAssetAsync(kText);
    EXPECT_TRUE(released.Release());
    auto dropped = content().LoadAssetAsync(kText);
  }
  auto reloaded = content().LoadAssetAsync(kText);
  EXPECT_EQ(reloaded.Result(), kept.Result()) << "a load before the queued release shares the operation";
  Step(2);
  EXPECT_TRUE(kept.IsValid());
  EXPECT_TRUE(reloaded.IsValid());
  EXPECT_TRUE(bundle->IsLoaded()) << "the released and the dropped acquisition each gave back one hold";
  EXPECT_EQ(kept.token()->operation->holders(), 2);

  content().Release(kept);
  EXPECT_TRUE(bundle->IsLoaded());
  content().Release(reloaded);
  EXPECT_FALSE(bundle->IsLoaded());
}

TEST_F(DroppedHandle, WithNoFrameToComeTheReleaseRunsAsTheEngineGoesOrAtOnce) {
  std::shared_ptr<engine::AssetBundle> queued;
  {
    auto dropped = content().LoadAssetAsync(kText);
    queued = BundleOf(kText);
  }
  auto outliving = content().InstantiateAsync(kBox);
  auto late = BundleOf(kBox);

  engine_.reset();
  EXPECT_FALSE(queued->IsLoaded()) << "the release queued for the next frame ran as the engine went";
  EXPECT_TRUE(late->IsLoaded());
  EXPECT_TRUE(outliving.IsValid());
  outliving = {};
  EXPECT_FALSE(late->IsLoaded()) << "without an engine the drop releases at once";
}

}  // namespace
}  // namespace contenttest
