// The JSON form of a tree: what the luatable tool reads, and how it rejects a bad shape.
#include "script/lua_table/host_lua_table_json.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/nested_json.h"

using Common::Utils::luatable::FromJson;
using Common::Utils::luatable::ToJson;

// Tests FromJson on whole trees. A good tree must print back to the same text and know how many
// values it holds, a bad shape must give no table and an error that starts with the place of the
// fault, and the deepest tree the writer prints must still be readable.
TEST(HostLuaTableJson, ReadsTheTreeWithItsTotals) {
  const std::string json =
      R"({"values":[["a","1"],["n",null]],"tables":[["t",{"values":[["b","2"]],"tables":[["u",{"values":[["c",""]],"tables":[]}]]}]]})";
  std::string error;
  auto table = FromJson(json, &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(ToJson(*table), json);
  EXPECT_EQ(table->TotalWrite(), 4);
  EXPECT_EQ(table->Item("t")->TotalWrite(), 2);
  // The totals are live: a value added two levels down raises the root's count from 4 (a, n, b and
  // c, the null one included) to 5.
  table->Item("t")->Item("u")->SetField("d", "4");
  EXPECT_EQ(table->TotalWrite(), 5);
}

TEST(HostLuaTableJson, RejectsABadShapeSayingWhere) {
  // The prefix is 28 characters long and opens three levels, so 1539 more brackets, at offsets 28
  // to 1566, reach level 1542 and the one at 1567 is refused. The case table keeps a raw pointer
  // into this string, so it must stay alive and unchanged until the loop ends.
  const std::string hostile = R"({"values":[],"tables":[["t",)" + testsupport::OpenJsonArrays();
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"values":[)", "not JSON at offset"},
      {R"([])", "$: a table must be an object"},
      {R"({"values":[]})", "$.tables: an array is needed"},
      {R"({"values":[],"tables":[],"extra":1})", "$: unknown member \"extra\""},
      {R"({"values":[["a",1]],"tables":[]})", "$.values[0]: a value pair must be"},
      {R"({"values":[["a","1"],["a","2"]],"tables":[]})", "$.values[1]: duplicate key"},
      {R"({"values":[],"tables":[["t"]]})", "$.tables[0]: a table pair must be"},
      {R"({"values":[],"tables":[["t",{"values":[],"tables":[["u",{"values":{},"tables":[]}]]}]]})",
       "$.tables[0][1].tables[0][1].values: an array is needed"},
      {hostile.c_str(), "not JSON at offset 1567: nesting deeper than 1542 levels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FromJson(c.json, &error)) << c.error;
    // rfind with position 0 matches at the start alone, so the expected text is a prefix and the
    // rest of the message may vary.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.error << ": " << error;
  }
}

TEST(HostLuaTableJson, ReadsTheJsonOfTheDeepestTreeItPrints) {
  // Each table below the root adds three levels (the "tables" list, the pair, the table), and the
  // leaf's value pair sits two below its table: 1 + 3 * 512 + 2 = 1539 levels.
  const int below = Common::Utils::HostLuaTable::MaxNesting;
  std::string json;
  for (int i = 0; i < below; ++i) json += R"({"values":[],"tables":[["t",)";
  json += R"({"values":[["leaf","1"]],"tables":[]})";
  // Closes what one pass of the first loop left open, from the inside out: the pair, the "tables"
  // list and the table object.
  for (int i = 0; i < below; ++i) json += "]]}";
  std::string error;
  auto table = FromJson(json, &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(ToJson(*table), json);
  EXPECT_EQ(table->TotalWrite(), 1);
}
