// Filing under owners: counts per owner entry, unloading by owner, absent owners, AUnloadAll, and
// synchronous loads filed under their key.
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

using Handle = engine::OperationHandle;

// Loads are filed under an owner in one of two tables: requests with a callback become counted
// records in m_dictReferAssetInfo, while loads that return their result directly file a handle in
// m_dictObjectAssets. AUnload gives back what one owner holds, and a record is released when that
// brings its count to 0. LoadUnder goes the record way and steps frames until delivery, so its
// callers start with a finished record.
class ResOwners : public ResTest {
 protected:
  // A record-family load of kEnglish under `owner`, run until delivered; the delivered handle.
  Handle LoadUnder(const Owner& owner) {
    Handle delivered;
    // The callback writes to a local variable, so it has to have run before this function returns.
    res()->ALoadAsync(kEnglish, owner, [&](const Handle& h) { delivered = h; });
    EXPECT_TRUE(StepUntil([&] { return delivered.IsValid(); }));
    return Record(kEnglish)->handler;
  }
};

TEST_F(ResOwners, TwoOwnersOfOneKeyReleaseItWithTheLastOne) {
  int a = 0, b = 0;
  // The address is the identity and the int's value plays no part, so two locals make two distinct
  // owners.
  Handle handle = LoadUnder(Owner::Host(&a));
  LoadUnder(Owner::Host(&b));
  ASSERT_EQ(Record(kEnglish)->RefCount(), 2);
  ASSERT_EQ(handle.ResultAs<engine::TextAsset>()->text(), "English text");

  res()->AUnload(Owner::Host(&a));
  EXPECT_TRUE(handle.IsValid());
  ASSERT_NE(Record(kEnglish), nullptr);
  EXPECT_EQ(Record(kEnglish)->RefCount(), 1);

  res()->AUnload(Owner::Host(&b));
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(Record(kEnglish), nullptr) << "the key leaves the key map at count 0";
  EXPECT_FALSE(res()->m_dictReferAssetInfo.contains(Owner::Host(&b)));
}

TEST_F(ResOwners, TwoRequestsUnderOneOwnerAreTwoEntriesUnloadedTogether) {
  Handle handle = LoadUnder(Owner("panel"));
  LoadUnder(Owner("panel"));
  // Requests are not merged: two entries make a count of 2, and a single AUnload takes it from 2
  // to 0.
  EXPECT_EQ(res()->m_dictReferAssetInfo.at(Owner("panel")).size(), 2u);
  EXPECT_EQ(Record(kEnglish)->RefCount(), 2);
  res()->AUnload(Owner(std::string("panel")));  // equal texts are one owner
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(Record(kEnglish), nullptr);
}

TEST_F(ResOwners, AnAbsentOwnerHoldsNothingAndOnlyUnloadAllReleases) {
  Handle handle = LoadUnder(Owner{});
  // A count of 0 does not release anything by itself; the release comes from an unload that brings
  // the count down to 0.
  EXPECT_EQ(Record(kEnglish)->RefCount(), 0);
  res()->AUnload(Owner{});
  // The key's text is the owner that synchronous loads use, and unloading it leaves this record
  // alone.
  res()->AUnload(Owner(kEnglish));
  EXPECT_TRUE(handle.IsValid());

  res()->AUnloadAll();
  EXPECT_FALSE(handle.IsValid());
  // The record is still in the key map here, unlike after an AUnload that ends at count 0, so it
  // can be loaded again.
  EXPECT_FALSE(Record(kEnglish)->IsDone()) << "released records no longer count as done";
}

TEST_F(ResOwners, AfterUnloadAllARequestLoadsTheRecordAfresh) {
  int owner = 0;
  Handle first = LoadUnder(Owner::Host(&owner));
  res()->AUnloadAll();
  ASSERT_FALSE(first.IsValid());

  bool called = false;
  res()->ALoadAsync(kEnglish, Owner::Host(&owner), [&](const Handle&) { called = true; });
  EXPECT_FALSE(called) << "not done any more: queued, not answered at once";
  EXPECT_EQ(res()->WaitPool.size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  Handle second = Record(kEnglish)->handler;
  EXPECT_TRUE(second.IsValid());
  EXPECT_FALSE(second == first);
}

TEST_F(ResOwners, EngineObjectsAreOwnersByIdentity) {
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  Handle handle = res()->ALoadAsync(kEnglish, holder);
  EXPECT_EQ(res()->m_dictObjectAssets.at(Owner(holder)).size(), 1u);
  res()->AUnload(Owner(holder));
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(res()->ALoadAsync("", holder).IsValid()) << "an empty path gives an empty handle";
  EXPECT_FALSE(res()->m_dictObjectAssets.contains(Owner(holder))) << "and files nothing";
}

TEST_F(ResOwners, ASynchronousLoadIsFiledUnderItsKey) {
  auto text = res()->ALoadSyncEx<engine::TextAsset>(kEnglish);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "English text");
  const std::vector<Handle>& filed = res()->m_dictObjectAssets.at(Owner(kEnglish));
  ASSERT_EQ(filed.size(), 1u);
  // Copied out before the unload, because `filed` refers into the table that AUnload changes.
  Handle handle = filed[0];
  EXPECT_TRUE(handle.IsValid());
  res()->AUnload(kEnglish);
  EXPECT_FALSE(handle.IsValid());
}

TEST_F(ResOwners, AnOwnerUnloadedWhileItsRecordLoadsStillGetsTheCallback) {
  LoadRemoteCatalog();
  int owner = 0;
  int calls = 0;
  Handle delivered;
  res()->ALoadAsync(kMain, Owner::Host(&owner), [&](const Handle& h) {
    ++calls;
    delivered = h;
  });
  // A single update by hand starts the load without finishing it, which leaves a moment to unload
  // the owner in between.
  res()->OnUpdate();  // starts the download
  ASSERT_FALSE(Record(kMain)->IsDone());
  // Keeps the record reachable for the checks below, since Record(kMain) gives null after the
  // unload.
  ResManager::RecordPtr record = Record(kMain);
  res()->AUnload(Owner::Host(&owner));
  EXPECT_EQ(Record(kMain), nullptr) << "count 0: the key leaves the key map";

  ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  ASSERT_NE(delivered.ResultAs<engine::TextAsset>(), nullptr);
  EXPECT_TRUE(record->handler.IsValid()) << "nothing released it: it stays until AUnloadAll";
  // AUnloadAll also reaches a record that has already left the key map.
  res()->AUnloadAll();
  EXPECT_FALSE(record->handler.IsValid());
}

}  // namespace
}  // namespace restest
