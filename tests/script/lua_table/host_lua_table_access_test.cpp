// Access to values and child tables, and the write totals that changes pass up the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "script/lua_table/host_lua_table.h"

using Common::Utils::HostLuaTable;

TEST(HostLuaTableAccess, SetFieldChangesTheWriteTotalOnlyWhenKeysComeOrGo) {
  auto root = std::make_shared<HostLuaTable>();
  auto child = std::make_shared<HostLuaTable>();
  auto grandchild = std::make_shared<HostLuaTable>();
  // Both links are made while every total is still 0, because SetItem does not add what a child
  // already counts; only then do the three levels agree below.
  root->SetItem("c", child);
  child->SetItem("g", grandchild);

  EXPECT_TRUE(grandchild->SetField("a", "1"));           // new key: +1 up to the root
  EXPECT_TRUE(grandchild->SetField("a", "2"));           // replaced: no change
  EXPECT_TRUE(grandchild->SetField("b", std::nullopt));  // new key, absent value: +1
  EXPECT_EQ(grandchild->TotalWrite(), 2);
  EXPECT_EQ(child->TotalWrite(), 2);
  EXPECT_EQ(root->TotalWrite(), 2);
  EXPECT_EQ(grandchild->GetField("a"), "2");
  // GetField gives nullopt for a missing key as well as for a key held without a value, so
  // Contains is what tells the two apart.
  EXPECT_EQ(grandchild->GetField("b"), std::nullopt);
  EXPECT_TRUE(grandchild->Value().Contains("b"));

  EXPECT_TRUE(grandchild->SetField("a", std::nullopt));  // removed: -1
  EXPECT_FALSE(grandchild->Value().Contains("a"));
  EXPECT_EQ(root->TotalWrite(), 1);
  // On an unknown key the first call adds it without a value (+1) and the second removes it again
  // (-1), so the root goes 1, 2, 1 and both calls return true.
  EXPECT_TRUE(grandchild->SetField("missing", std::nullopt) && grandchild->SetField("missing", std::nullopt));
  EXPECT_EQ(root->TotalWrite(), 1);
}

TEST(HostLuaTableAccess, IndexerLinksTheChildButDoesNotAddItsExistingTotal) {
  auto root = std::make_shared<HostLuaTable>();
  auto child = std::make_shared<HostLuaTable>();
  // Set before the link exists, so this count of 1 stays with the child and the root starts from
  // 0.
  child->SetField("x", "1");
  root->SetItem("c", child);
  EXPECT_EQ(root->TotalWrite(), 0);
  EXPECT_EQ(root->Item("c"), child);
  EXPECT_EQ(root->Item("none"), nullptr);

  // The child goes from 1 to 6 and passes on only the change, which takes the root from 0 to 5.
  child->UpdateWriteCount(5);
  EXPECT_EQ(root->TotalWrite(), 5);
  ASSERT_TRUE(child->Updater());
  child->Updater()(2);  // the link itself adds to the parent only
  EXPECT_EQ(root->TotalWrite(), 7);
  EXPECT_EQ(child->TotalWrite(), 6);
  auto other = std::make_shared<HostLuaTable>();
  root->SetItem("c", other);  // replaced in place
  EXPECT_EQ(root->Item("c"), other);
  EXPECT_EQ(root->Table().size(), 1u);
  root->SetItem("c", nullptr);
  EXPECT_TRUE(root->Table().empty());
}

TEST(HostLuaTableAccess, ParsedChildrenPassChangesUp) {
  HostLuaTable::Ptr root = HostLuaTable::ParseFromString("a = 1, t = { u = { b = 2, }, },");
  // Only the values a and b count, not the tables t and u. Unlike SetItem, parsing includes what
  // the children hold in the parent's total.
  ASSERT_EQ(root->TotalWrite(), 2);
  root->Item("t")->Item("u")->SetField("c", "3");
  EXPECT_EQ(root->TotalWrite(), 3);
  EXPECT_EQ(root->Item("t")->TotalWrite(), 2);
}

TEST(HostLuaTableAccess, ChildOutlivingItsParentCanStillBeChanged) {
  HostLuaTable::Ptr child;
  {
    auto parent = std::make_shared<HostLuaTable>();
    child = std::make_shared<HostLuaTable>();
    parent->SetItem("c", child);
  }
  // The parent is destroyed by now, so the child's link upward must not reach into it; the child
  // still counts its own change.
  EXPECT_TRUE(child->SetField("a", "1"));
  EXPECT_EQ(child->TotalWrite(), 1);
}

TEST(HostLuaTableAccess, MapsKeepInsertionOrderAcrossGrowthAndRemoval) {
  HostLuaTable table;
  std::vector<std::string> keys;
  // Counting down from k40 to k1 keeps insertion order apart from sorted order, so a map that
  // sorts its keys would fail.
  for (int i = 40; i > 0; --i) keys.push_back("k" + std::to_string(i));
  for (const std::string& key : keys) table.SetField(key, key);
  table.SetField("k20", std::nullopt);
  keys.erase(std::find(keys.begin(), keys.end(), "k20"));
  // A key added again after removal goes to the end, not back to its old place between k21 and
  // k19.
  table.SetField("k20", "again");
  keys.push_back("k20");
  std::vector<std::string> stored;
  for (const auto& entry : table.Value()) stored.push_back(entry.key);
  EXPECT_EQ(stored, keys);
  // Entries stored after the removed one must still be found by key, not just by walking the list.
  for (const std::string& key : keys) EXPECT_TRUE(table.GetField(key)) << key;
  EXPECT_EQ(table.GetField("k20"), "again");
  EXPECT_FALSE(table.GetField("k0"));
}

TEST(HostLuaTableAccess, FloatSettersTakeAnyFloat) {
  HostLuaTable table;
  table.SetTotalWrite(3.7f);
  EXPECT_EQ(table.TotalWrite(), 3);
  table.SetCurrentPares(std::nanf(""));
  EXPECT_EQ(table.CurrentPares(), 0);
  // A float this large fits no 64-bit integer, and a plain cast would be undefined, so the setter
  // has to keep a huge value of the same sign.
  table.SetTotalParse(1e30f);
  EXPECT_GT(table.TotalParse(), 1e18f);
  table.SetCurrentWrite(-1e30f);
  EXPECT_LT(table.CurrentWrite(), -1e18f);
}
