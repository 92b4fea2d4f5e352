// Reading Lua-table text: the grammar of entries, keys, values and child tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/host_lua_table_json.h"

using Common::Utils::HostLuaTable;
using Common::Utils::luatable::ToJson;

namespace {

// Runs Lua-table text through the plain reader and the Ex reader and compares the resulting trees,
// mostly in their JSON form, with the expected ones. Comments and white space are removed first,
// then the text is split into entries and child tables; the plain reader takes the whole text, the
// Ex reader what lies between the outer braces. The later tests cover the character and value
// counts and the nesting limit, where the readers log an error and return an empty table instead
// of a partial one.
struct GrammarCase {
  const char* name;
  bool ex;  // read with ParseFromStringEx
  std::string text;
  std::string tree;  // the expected tree in its JSON form
};

std::string Parsed(const GrammarCase& c) {
  // The result is used without a null check, which relies on the readers returning a table even
  // for text they refuse.
  HostLuaTable::Ptr table =
      c.ex ? HostLuaTable::ParseFromStringEx(c.text) : HostLuaTable::ParseFromString(c.text);
  return ToJson(*table);
}

}  // namespace

TEST(HostLuaTableParse, ReadsEntriesAsTheGrammarSays) {
  // The trees record what the readers do, which often differs from Lua itself. White space goes
  // even inside quotes, so "my game" reads as mygame. An entry counts once its comma is met, so in
  // "a = 1, b = 2" the b is dropped. Quotes of both kinds are counted together: "it's" has three,
  // so the comma after it does not end the value, and the next equals sign turns the pending text
  // into the key it's",b while a is lost.
  const GrammarCase cases[] = {
      {"version record in return { }", true,
       "return {\n  [\"name\"] = \"my game\",\n  build = 42,\n  gate = { isDebug = true, },\n}\n",
       R"({"values":[["name","mygame"],["build","42"]],"tables":[["gate",{"values":[["isDebug","true"]],"tables":[]}]]})"},
      {"Name = { } form", true, "Cfg = { a = 1, }", R"({"values":[["a","1"]],"tables":[]})"},
      {"last entry without a comma is dropped", false, "a = 1, b = 2",
       R"({"values":[["a","1"]],"tables":[]})"},
      {"keyless child tables are numbered", false, "{ x = 1, }, { y = 2, }",
       R"({"values":[],"tables":[["1",{"values":[["x","1"]],"tables":[]}],["2",{"values":[["y","2"]],"tables":[]}]]})"},
      {"only keyless children advance the counter", false, "x = {}, {}, y = {}, {}",
       R"({"values":[],"tables":[["x",{"values":[],"tables":[]}],["1",{"values":[],"tables":[]}],)"
       R"(["y",{"values":[],"tables":[]}],["2",{"values":[],"tables":[]}]]})"},
      {"a child under an empty key is numbered", false, "[\"\"] = { a = 1, },",
       R"({"values":[],"tables":[["1",{"values":[["a","1"]],"tables":[]}]]})"},
      {"comma inside a double-quoted value", false, "a = \"x,y\",",
       R"({"values":[["a","x,y"]],"tables":[]})"},
      {"odd quote count does not end the value", false, "a = \"it's\", b = \"x\",",
       R"({"values":[["it's\",b","x"]],"tables":[]})"},
      {"value between the first and the last quote", false, "a = 'x\"\"y', b = x\"y\"z,",
       R"({"values":[["a","x\"\"y"],["b","y"]],"tables":[]})"},
      {"first of duplicate keys wins", false, "a = 1, a = 2, t = { x = 1, }, t = { y = 2, },",
       R"({"values":[["a","1"]],"tables":[["t",{"values":[["x","1"]],"tables":[]}]]})"},
      {"key forms", false, "[\"name\"] = 1, [7] = 2, bare = 3, 'q' = 4, [[k]] = 5, [\"\"] = 6,",
       R"({"values":[["name","1"],["7","2"],["bare","3"],["'q'","4"],["k","5"],["","6"]],"tables":[]})"},
      {"only the first keyless value survives", false, "1, 2, = 3,", R"({"values":[["","1"]],"tables":[]})"},
      {"empty values", false, "a = , b = \"\", ,", R"({"values":[["a",""],["b",""],["",""]],"tables":[]})"},
      {"numbers and booleans stay texts", false, "n = 007, f = 1.5, b = TRUE,",
       R"({"values":[["n","007"],["f","1.5"],["b","TRUE"]],"tables":[]})"},
      {"a value and a child may share a key", false, "t = 1, t = { },",
       R"({"values":[["t","1"]],"tables":[["t",{"values":[],"tables":[]}]]})"},
      {"nested children, with and without a comma after them", false, "a = { b = { c = \"d\", } }, e = 1,",
       R"({"values":[["e","1"]],"tables":[["a",{"values":[],"tables":[["b",{"values":[["c","d"]],"tables":[]}]]}]]})"},
      {"brace in a double-quoted value is text", false, "a = \"{x}\", b = 1,",
       R"({"values":[["a","{x}"],["b","1"]],"tables":[]})"},
      {"brace in another value opens a table and spoils the next entry", false, "a = '{', b = 1, }, c = 2,",
       R"({"values":[["c","2"]],"tables":[["a",{"values":[["',b","1"]],"tables":[]}]]})"},
      {"equals sign in a quoted value spoils the next entry", false, "a = \"x=y\", b = 1, c = 2,",
       R"({"values":[["y\",b","1"],["c","2"]],"tables":[]})"},
      {"closing brace in a string inside a child ends the child", false, "t = { a = \"}\", }, b = 1,",
       R"({"values":[[",},b","1"]],"tables":[["t",{"values":[],"tables":[]}]]})"},
      {"unclosed child reaches to the end", false, "t = { a = 1, u = { b = 2,",
       R"({"values":[],"tables":[["t",{"values":[["a","1"]],"tables":[["u",{"values":[["b","2"]],"tables":[]}]]}]]})"},
      {"double dash in a string starts a comment", false, "a = \"x--y\",\nb = 1,",
       R"({"values":[["xb","1"]],"tables":[]})"},
      {"block comment at the top reaches a later ]]", false,
       "--[[ header ]]\nreturn {\n  a = t[k[1]],\n  c = 2,\n}\n",
       R"({"values":[["",""],["c","2"]],"tables":[]})"},
      {"plain reader of a return { } text gets one numbered child", false, "return { a = 1, }",
       R"({"values":[],"tables":[["1",{"values":[["a","1"]],"tables":[]}]]})"},
  };
  for (const GrammarCase& c : cases) EXPECT_EQ(Parsed(c), c.tree) << c.name;
}

TEST(HostLuaTableParse, ExTextWithoutAnInsideGivesAnEmptyTableAndAWarning) {
  // In none of these texts is an opening brace followed later by a closing one: no brace, no
  // closing brace, the wrong order, and nothing at all.
  for (const char* text : {"a = 1,", "a = {", "} a = 1, {", ""}) {
    // Made anew for each text, so that the count of one warning below belongs to that text alone.
    engine::ScopedLogCapture log;
    HostLuaTable::Ptr table = HostLuaTable::ParseFromStringEx(text);
    ASSERT_TRUE(table) << text;
    EXPECT_TRUE(table->Value().empty() && table->Table().empty()) << text;
    EXPECT_EQ(log->Messages(engine::LogKind::Warning).size(), 1u) << text;
  }
}

TEST(HostLuaTableParse, CountsCharactersAndValues) {
  // The text has no white space, so its 26 characters are also the cleaned length. The child t
  // counts just what stands between its own braces, 13 characters, while the write total takes in
  // the whole subtree: a, b, c and d for the root, b and c for t.
  HostLuaTable::Ptr table = HostLuaTable::ParseFromString("a=1,t={b=2,u={c=3,},},d=4,");
  EXPECT_EQ(table->TotalParse(), 26);
  EXPECT_EQ(table->CurrentPares(), 26);
  EXPECT_EQ(table->TotalWrite(), 4);
  HostLuaTable::Ptr t = table->Item("t");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->TotalParse(), 13);  // b=2,u={c=3,},
  EXPECT_EQ(t->CurrentPares(), 13);
  EXPECT_EQ(t->TotalWrite(), 2);

  // Starts at a value no count can have, so a callback that is not called shows up. The last call
  // must report the whole text, 4 + 3 + 4 + 2 = 13 characters.
  std::int64_t last_count = -1;
  HostLuaTable from_cleaned("a=1,t={b=2,},", [&](std::int64_t count) { last_count = count; });
  EXPECT_EQ(last_count, 13);
  EXPECT_EQ(from_cleaned.Item("t")->GetField("b"), "2");
}

namespace {

// depth tables nested one in another, the innermost holding v=1.
std::string Nested(int depth) { return std::string(depth, '{') + "v=1," + std::string(depth, '}'); }

// The value v of the table depth levels down the chain of keyless children, or nothing.
std::optional<std::string> InnermostValue(HostLuaTable::Ptr table, int depth) {
  // Keyless children are numbered from 1 within their own parent, so the single child is "1" at
  // each level. The walk stops at a missing child, and the caller then gets nothing instead of a
  // crash.
  for (int level = 0; level < depth && table; ++level) table = table->Item("1");
  return table ? table->GetField("v") : std::nullopt;
}

}  // namespace

TEST(HostLuaTableParse, NestingUpToTheLimitReads) {
  // The root is not counted: 512 tables may be open below it.
  const int limit = HostLuaTable::MaxNesting;
  EXPECT_EQ(InnermostValue(HostLuaTable::ParseFromString(Nested(limit)), limit), "1");
  // The Ex reader takes off the outer pair of braces, which becomes the root, so one brace more
  // than the limit still leaves 512 levels below it.
  EXPECT_EQ(InnermostValue(HostLuaTable::ParseFromStringEx("return " + Nested(limit + 1)), limit), "1");
  // The limit is on tables open at once, not on how many a text opens.
  HostLuaTable::Ptr siblings = HostLuaTable::ParseFromString(Nested(limit) + Nested(limit));
  // One v from each of the two chains.
  EXPECT_EQ(siblings->TotalWrite(), 2);
  // Item("2") is already the first level of the second chain, so one step fewer leads to its
  // innermost table.
  EXPECT_EQ(InnermostValue(siblings->Item("2"), limit - 1), "1");
  // Braces in a double-quoted value are text, however many.
  EXPECT_EQ(HostLuaTable::ParseFromString("a=\"" + std::string(4 * limit, '{') + "\",")->GetField("a"),
            std::string(4 * limit, '{'));
}

TEST(HostLuaTableParse, DeeperNestingIsRefusedAtTheBraceWithAnEmptyTable) {
  struct Case {
    const char* name;
    bool ex;
    std::string text;
    std::size_t at;  // the refused "{" in the cleaned text
  };
  const int limit = HostLuaTable::MaxNesting;
  // The offsets count from zero in the cleaned text. Braces 0 to 511 are accepted and the one at
  // 512 is refused. "a=1," puts 4 characters in front, giving 516, and "return{" puts 7, giving
  // 519; its own brace is the root and does not use up a level.
  const Case cases[] = {
      {"one level too many", false, Nested(limit + 1), 512},
      {"a megabyte of open braces", false, std::string(1 << 20, '{'), 512},
      {"after white space and a value", false, "a = 1,\n" + std::string(600, '{'), 516},
      {"ex reader, counted in the whole cleaned text", true, "return {\n" + Nested(limit + 1) + "}", 519},
  };
  for (const Case& c : cases) {
    engine::ScopedLogCapture log;
    HostLuaTable::Ptr table =
        c.ex ? HostLuaTable::ParseFromStringEx(c.text) : HostLuaTable::ParseFromString(c.text);
    ASSERT_TRUE(table) << c.name;
    EXPECT_EQ(ToJson(*table), R"({"values":[],"tables":[]})") << c.name;
    EXPECT_EQ(table->TotalWrite(), 0) << c.name;
    // Reading stops at the refused brace, so the progress count stays below the total. Code that
    // waits for the two to become equal would wait forever on such a text.
    EXPECT_LT(table->CurrentPares(), table->TotalParse()) << c.name;
    // Comparing the whole list also proves that one refusal logs one line, even with a megabyte of
    // braces still to come.
    EXPECT_EQ(log->Messages(engine::LogKind::Error),
              std::vector<std::string>{"HostLuaTable parse failed! err = nesting deeper than 512 levels at "
                                       "character " + std::to_string(c.at) + " of the cleaned text"})
        << c.name;
  }
}
