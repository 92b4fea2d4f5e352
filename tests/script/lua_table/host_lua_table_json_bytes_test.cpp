// The JSON form of texts that are not well-formed UTF-8: arrays of pieces that read back to the bytes.
#include <gtest/gtest.h>

#include <string>

#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/host_lua_table_json.h"

using Common::Utils::HostLuaTable;
using Common::Utils::luatable::FromJson;
using Common::Utils::luatable::ToJson;

// Checks that table texts which are not well-formed UTF-8 survive the JSON form. A well-formed
// text is written as one string, and other text becomes an array of string runs and byte numbers,
// which FromJson joins again. The first test goes both ways through ToJson and FromJson; the
// second gives the reader hand-written arrays, good and bad.
TEST(HostLuaTableJsonBytes, WritesEachTextAsAStringOrItsPiecesAndReadsTheSameBytesBack) {
  // Two-, three- and four-byte characters, the last one U+10FFFF.
  const char* kWellFormed = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {kWellFormed, "\"" + std::string(kWellFormed) + "\""},
      {"caf\xE9", R"(["caf",233])"},
      {"\x80", "[128]"},
      {"\xC0\xAF", "[192,175]"},                 // overlong
      {"\xE0\x80\xAF", "[224,128,175]"},         // overlong
      {"\xED\xA0\x80", "[237,160,128]"},         // a surrogate
      {"\xF4\x90\x80\x80", "[244,144,128,128]"},  // above U+10FFFF
      {"a\xE2\x82", R"(["a",226,130])"},         // cut short at the end
      {"\xFF\xC3\xA9x", "[255,\"\xC3\xA9x\"]"},
  };
  for (const Case& c : cases) {
    HostLuaTable table;
    // The same text serves as value key, value and child key, so one table covers the three places
    // and the expected JSON holds c.json three times.
    table.SetField(c.text, c.text);
    table.SetItem(c.text, std::make_shared<HostLuaTable>());
    std::string json = ToJson(table);
    EXPECT_EQ(json, "{\"values\":[[" + c.json + "," + c.json + "]],\"tables\":[[" + c.json +
                        R"(,{"values":[],"tables":[]}]]})")
        << c.json;
    std::string error;
    HostLuaTable::Ptr back = FromJson(json, &error);
    ASSERT_TRUE(back) << c.json << ": " << error;
    EXPECT_EQ(back->GetField(c.text), c.text) << c.json;
    EXPECT_TRUE(back->Item(c.text)) << c.json;
  }
}

TEST(HostLuaTableJsonBytes, ReadsAnyMixOfPiecesAndRejectsOtherArrays) {
  std::string error;
  // The key's pieces join to the four bytes a, b, NUL, c, and the empty array stands for the empty
  // text, not for null.
  HostLuaTable::Ptr mixed = FromJson(R"({"values":[[["a","b",0,"c"],[]]],"tables":[]})", &error);
  ASSERT_TRUE(mixed) << error;
  // The length must be given: without it the string would stop at the NUL and look up "ab".
  EXPECT_EQ(mixed->GetField(std::string("ab\0c", 4)), "");
  // 256 and -1 lie outside the byte range 0 to 255, 1.5 is no whole number, and the rest are
  // neither text nor number.
  for (const char* piece : {"256", "-1", "1.5", "[1]", "null", "true"}) {
    // The bad piece follows a good one, so checking the first piece alone would not catch it.
    std::string json = std::string(R"({"values":[["k",["a",)") + piece + "]]],\"tables\":[]}";
    EXPECT_FALSE(FromJson(json, &error)) << piece;
    EXPECT_EQ(error, "$.values[0]: a value pair must be [text, text or null]") << piece;
  }
}
