// Frame-stepped load tasks, late-bound sprite atlases in both modes, and the built-in and bundle path's records.
#include "engine/content/sprite_atlas_requests.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

// Covers three ways of getting content besides the keyed callback requests: tasks run by a host
// component, sprite atlases the engine asks for by name, and path-based records. The tasks are
// started on host_, then frames are stepped until they are done. The atlas test goes through the
// same request twice with Sync switched in between, because each mode files its load under a
// different owner.
class ResTasks : public ResTest {
 protected:
  // The base class is constructed first, so the engine and its content are ready before the host
  // object is created.
  ResTasks() : host_(engine::GameObject::Create("Host")->AddComponent<testsupport::TaskHost>()) {}
  testsupport::TaskHost* host_;
};

TEST_F(ResTasks, LoadTasksDeliverAndFileAsTheyShould) {
  std::shared_ptr<engine::ContentObject> loaded, copy;
  engine::GameObject* made = nullptr;
  auto load = host_->StartTask(res()->ALoadSync(ManyKey(0), [&](auto asset) { loaded = asset; }, Owner("ui")));
  auto instantiate = host_->StartTask(res()->AInstantiateSync(kBox, [&](engine::GameObject* o) { made = o; }, Owner("ui")));
  // Starts at a value the check does not expect, so a callback that never runs cannot pass as a
  // correct count.
  std::size_t operations_at_copy = 99;
  auto object = host_->StartTask(res()->AInstantiateObjectSync(kEnglish, [&](auto asset) {
    copy = asset;
    operations_at_copy = content().SharedOperationCount();
  }));
  // Counted before any frame runs, so both requests are filed when they are made; the copy request
  // names no owner and adds nothing here.
  EXPECT_EQ(res()->m_dictObjectAssets.at(Owner("ui")).size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return load.IsDone() && instantiate.IsDone() && object.IsDone(); }));

  EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(loaded)->text(), "text 0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Box");
  ASSERT_NE(std::dynamic_pointer_cast<engine::TextAsset>(copy), nullptr);
  // The 4 are the K000 text, the Box template and the bundles "text" and "prefabs". The copied
  // English text lies in "text" too, so releasing it removes only its own asset operation.
  EXPECT_EQ(operations_at_copy, 4u) << "the copy's own load was released before its callback (the filed two and their bundles stay)";
  res()->AUnload(Owner("ui"));
  EXPECT_FALSE(engine::Ref<engine::GameObject>(made));
}

TEST_F(ResTasks, LateBoundAtlasesAreServedSynchronouslyOrThroughARecord) {
  std::shared_ptr<engine::SpriteAtlas> atlas;
  auto deliver = [&](std::shared_ptr<engine::SpriteAtlas> a) { atlas = std::move(a); };
  ASSERT_TRUE(res()->Sync);
  ASSERT_TRUE(engine::SpriteAtlasRequests::Request(kAtlas, deliver));
  ASSERT_NE(atlas, nullptr) << "Sync: delivered inside the request";
  EXPECT_EQ(atlas->spriteCount(), 2u);
  EXPECT_TRUE(log_->Contains("Resources Request Load Altas Name :Icons"));
  EXPECT_TRUE(res()->m_dictObjectAssets.contains(Owner(ResManager::AltasKey(kAtlas)))) << "filed under the atlas key";
  // Drops the synchronously loaded atlas before the mode changes, so the second request does not
  // find it still held.
  res()->AUnload(ResManager::AltasKey(kAtlas));

  res()->Sync = false;
  atlas = nullptr;
  engine::SpriteAtlasRequests::Request(kAtlas, deliver);
  // With Sync off the request returns before delivery, so the atlas must still be absent here.
  EXPECT_EQ(atlas, nullptr);
  ASSERT_TRUE(StepUntil([&] { return atlas != nullptr; }));
  // Fetched before the unload, so that its handler can be inspected afterwards. The record is
  // keyed by AltasKey, but its owner is the plain atlas name, which is what AUnload needs.
  ResManager::RecordPtr record = Record(ResManager::AltasKey(kAtlas));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->RefCount(), 1);
  res()->AUnload(kAtlas);
  EXPECT_FALSE(record->handler.IsValid()) << "filed under the bare atlas name";
}

TEST_F(ResTasks, BuiltInRecordsCountRequestsAndLoadFromThePackagesBundles) {
  // An empty path gives no record and is logged; it does not raise.
  EXPECT_EQ(res()->GetAssetInfo(""), nullptr);
  EXPECT_TRUE(log_->Contains("[GetAssetInfo Error]null _path name!!!"));
  Common::Utils::AssetInfo* info = nullptr;
  std::shared_ptr<engine::ContentObject> english = res()->Load(kEnglish, &info);
  ASSERT_NE(std::dynamic_pointer_cast<engine::TextAsset>(english), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(english)->text(), "English text");
  EXPECT_EQ(res()->Load(kEnglish), english);
  ASSERT_NE(info, nullptr);
  // Two Load calls on one path give 2; the pointer filled by the first call still shows the later
  // count.
  EXPECT_EQ(info->RefCount(), 2);
  EXPECT_EQ(res()->LoadInstantiate("Assets/Res/Text/Missing.txt"), nullptr);
  EXPECT_TRUE(log_->Contains("Error: null Instantiate _obj"));
  auto text = std::make_shared<engine::TextAsset>(std::string_view("x"));
  EXPECT_NE(res()->Instantiate(text), text) << "a plain copy";
}

}  // namespace
}  // namespace restest
