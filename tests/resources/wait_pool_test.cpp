// Keyed records and the wait pool: the per-frame start limit, requests joining one record, answers
// from a loaded record, Reset, instantiations and plain copies.
#include "engine/content/template_asset.h"
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

using Handle = engine::OperationHandle;

// Follows keyed requests from the queue to their callbacks. A request adds its record to WaitPool,
// OnUpdate starts queued loads, and the following Step completes them and runs the callbacks; a
// key that is already loaded skips the queue. Several tests call OnUpdate and Step separately in
// order to look at the state in between, where handles exist but no callback has run. Owners
// decide how long a record lives: its handle stays valid until the last owner is unloaded.
class ResWaitPool : public ResTest {};

TEST_F(ResWaitPool, AtMostOneHundredLoadsStartPerUpdateInRequestOrder) {
  std::vector<int> delivered;
  // i is captured by value, so each callback reports its own request; delivered is shared by
  // reference and records the order of the calls.
  for (int i = 0; i < kManyKeys; ++i) res()->ALoadAsync(ManyKey(i), Owner("many"), [&delivered, i](const Handle&) { delivered.push_back(i); });
  EXPECT_EQ(res()->WaitPool.size(), 150u);
  EXPECT_FALSE(Record(ManyKey(0))->handler.IsValid()) << "nothing starts inside the request";

  res()->OnUpdate();
  // 150 queued minus 100 started leaves 50. Keys 0 to 99 now have handles, and key 100 stands at
  // the front.
  EXPECT_EQ(res()->WaitPool.size(), 50u);
  EXPECT_TRUE(Record(ManyKey(99))->handler.IsValid());
  EXPECT_FALSE(Record(ManyKey(100))->handler.IsValid());
  EXPECT_EQ(res()->WaitPool.front(), Record(ManyKey(100)));

  res()->OnUpdate();
  EXPECT_TRUE(res()->WaitPool.empty());
  EXPECT_TRUE(Record(ManyKey(149))->handler.IsValid());
  // Only the engine's frame runs here; both batches were started above, and their callbacks come
  // in one go.
  Step();
  ASSERT_EQ(delivered.size(), 150u);
  for (int i = 0; i < kManyKeys; ++i) EXPECT_EQ(delivered[i], i);
  EXPECT_EQ(Record(ManyKey(7))->handler.ResultAs<engine::TextAsset>()->text(), "text 7");
}

TEST_F(ResWaitPool, ThreeRequestsForOneKeyShareOneLoadAndAreDeliveredTogether) {
  std::vector<std::string> calls;
  for (const char* who : {"a", "b", "c"}) {
    res()->ALoadAsync(kEnglish, Owner(who), [&calls, who](const Handle& h) { calls.push_back(std::string(who) + ":" + h.ResultAs<engine::TextAsset>()->text()); });
  }
  ResManager::RecordPtr record = Record(kEnglish);
  EXPECT_EQ(res()->m_dictKeyedAssetInfo.size(), 1u);
  // The record keeps one callback and one reference for each request, so the three owners can be
  // unloaded independently.
  EXPECT_EQ(record->CallBacks.size(), 3u);
  EXPECT_EQ(res()->WaitPool.size(), 3u) << "the record stands in the pool once per request";
  EXPECT_EQ(record->RefCount(), 3);

  res()->OnUpdate();
  // Three starts, three handles filed under the record, one operation behind them.
  const std::vector<Handle> handles = res()->m_dictObjectAssets.at(record->AsOwner());
  // The list was copied out of the dictionary, so the handles can still be checked after the
  // record has been released.
  ASSERT_EQ(handles.size(), 3u);
  EXPECT_EQ(handles[0].token()->operation, handles[2].token()->operation);
  // Each start replaces the record's handler, so it equals the last of the three handles.
  EXPECT_EQ(handles[2], record->handler);
  EXPECT_TRUE(calls.empty());

  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:English text", "b:English text", "c:English text"}));
  EXPECT_TRUE(record->CallBacks.empty());

  for (const char* who : {"a", "b"}) res()->AUnload(Owner(who));
  // Two of the three references are gone, and the third must keep the handle valid.
  EXPECT_TRUE(record->handler.IsValid());
  res()->AUnload(Owner("c"));
  for (const Handle& h : handles) EXPECT_FALSE(h.IsValid()) << "releasing the record releases every start's handle";
}

TEST_F(ResWaitPool, ARequestForALoadedKeyIsAnsweredInsideTheRequest) {
  res()->ALoadAsync(kEnglish, Owner("first"), nullptr);
  // One frame is enough for package content: OnUpdate starts the load and Step finishes it.
  Frame();
  ASSERT_TRUE(Record(kEnglish)->IsDone());

  Handle answered;
  res()->ALoadAsync(kEnglish, Owner("second"), [&](const Handle& h) { answered = h; });
  // No frame has run since the request, so an answer that went through the queue would not be here
  // yet.
  EXPECT_EQ(answered, Record(kEnglish)->handler) << "the same handle, before the request returns";
  EXPECT_TRUE(res()->WaitPool.empty());
}

TEST_F(ResWaitPool, ResetDropsQueuedRecordsWithoutStartingThem) {
  bool called = false;
  res()->ALoadAsync(kEnglish, Owner("x"), [&](const Handle&) { called = true; });
  res()->Reset();
  Frame();
  Frame();
  EXPECT_FALSE(called);
  // The record itself survives Reset, together with its callback; only its place in the queue is
  // lost.
  EXPECT_FALSE(Record(kEnglish)->handler.IsValid());

  // This request passes no callback, so called can be set only by the one registered before Reset.
  res()->ALoadAsync(kEnglish, Owner("x"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; })) << "a later request queues it again; both callbacks run";
}

TEST_F(ResWaitPool, AnInstantiationRecordHandsOutOneObject) {
  engine::GameObject* first = nullptr;
  engine::GameObject* second = nullptr;
  res()->AInstantiateAsync(kBox, Owner("ui"), [&](const Handle& h) { first = h.ResultAs<engine::GameObject>(); });
  ASSERT_TRUE(StepUntil([&] { return first != nullptr; }));
  EXPECT_EQ(first->name(), "Box");
  res()->LuaAPI_AInstantiateSync(kBox, Owner("hud"), [&](const Handle& h) { second = h.ResultAs<engine::GameObject>(); });
  // The object already exists, so the second owner gets it inside the call, without a new
  // instantiation.
  EXPECT_EQ(second, first);

  // The reference reports whether the object still exists, which the raw pointers cannot do after
  // the unload.
  engine::Ref<engine::GameObject> box(first);
  res()->AUnload(Owner("ui"));
  EXPECT_TRUE(box);
  res()->AUnload(Owner("hud"));
  EXPECT_FALSE(box) << "releasing the tracked instantiation destroys the object";
}

TEST_F(ResWaitPool, PlainCopyRequestsGetAFreshCopyEach) {
  std::vector<std::shared_ptr<engine::ContentObject>> copies;
  auto keep = [&](std::shared_ptr<engine::ContentObject> copy) { copies.push_back(std::move(copy)); };
  res()->LuaAPI_AInstantiateObjectASync(kBox, Owner("a"), keep);
  ASSERT_TRUE(StepUntil([&] { return !copies.empty(); }));
  res()->AInstantiateObjectAsync(kBox, keep);  // filed under "NoRefer"
  // No frame is stepped after the second request: the asset is loaded by then, so its copy is
  // delivered within the call.
  ASSERT_EQ(copies.size(), 2u);
  ASSERT_NE(copies[0], nullptr);
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[0], Record(kBox)->handler.Result()) << "a copy, not the loaded asset";
  EXPECT_NE(std::dynamic_pointer_cast<engine::ObjectTemplateAsset>(copies[1]), nullptr);
  // A request without an owner still gets an entry, so it can be found and unloaded under that
  // shared name.
  EXPECT_EQ(res()->m_dictReferAssetInfo.at(Owner(ResManager::StrNoRefer)).size(), 1u);
}

}  // namespace
}  // namespace restest
