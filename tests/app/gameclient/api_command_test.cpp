// gameclient api from the outside: the script surface as JSON and Markdown, and docs/scripting.md
// kept equal to what the generator prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include <rapidjson/document.h>

#include "tests/support/process.h"

using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {

const std::string kSource = PROJECT_SOURCE_DIR_PATH;

// Binary mode keeps line endings untouched, so the later comparison is byte for byte. A file that
// cannot be opened raises nothing here and reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks the rows once, comparing each key with the one before and checking two known rows in full
// as they pass.
TEST(ApiCommand, JsonListsEveryMemberSortedWithKindAndDescription) {
  auto result = RunCommand(GameclientCommand() + " api --json");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  rapidjson::Document doc;
  ASSERT_FALSE(doc.Parse(result.out.c_str()).HasParseError());
  ASSERT_TRUE(doc.IsArray());
  bool sawLanguages = false, sawCostTime = false, sawMethod = false;
  // Two empty strings sort before or equal to any key, so the first row passes the order check.
  std::tuple<std::string, std::string> previous;
  for (const auto& row : doc.GetArray()) {
    const std::tuple<std::string, std::string> key{row["class"].GetString(), row["member"].GetString()};
    // Tuples compare by class, then by member. Equal neighbours pass, so a member listed twice in
    // a row is accepted and only a step backwards fails.
    EXPECT_LE(previous, key) << "rows out of order at " << std::get<0>(key) << "." << std::get<1>(key);
    previous = key;
    const std::string kind = row["kind"].GetString();
    if (key == std::tuple<std::string, std::string>{"Game.GameDefine", "LANGUAGE_AERA_FULL_NAME"}) {
      sawLanguages = true;
      EXPECT_EQ(kind, "constant");
      EXPECT_EQ(std::string(row["signature"].GetString()), "LANGUAGE_AERA_FULL_NAME : {string: string}");
      EXPECT_NE(std::string(row["description"].GetString()).find("map"), std::string::npos);
    }
    if (key == std::tuple<std::string, std::string>{"Common.Utils.TimeHelper", "FuncCostTime"}) {
      sawCostTime = true;
      EXPECT_EQ(kind, "static function");
      EXPECT_EQ(std::string(row["signature"].GetString()), "FuncCostTime(function()) -> number");
    }
    sawMethod = sawMethod || kind == "method";
  }
  // The checks inside the loop run only for rows that turn up. Without these flags an empty array,
  // or one lacking the two known rows, would pass.
  EXPECT_TRUE(sawLanguages);
  EXPECT_TRUE(sawCostTime);
  EXPECT_TRUE(sawMethod);
}

TEST(ApiCommand, FormatsExcludeEachOtherAndTheIntroMustExist) {
  EXPECT_EQ(RunCommand(GameclientCommand() + " api --json --markdown").exit_code, 2);
  EXPECT_EQ(RunCommand(GameclientCommand() + " api --markdown --intro /nonexistent/intro.md").exit_code, 2);
  // Two runs must print the same bytes, because ScriptingDocIsUpToDate compares the output with a
  // stored file exactly.
  auto twice = RunCommand(GameclientCommand() + " api --markdown");
  EXPECT_EQ(twice.out, RunCommand(GameclientCommand() + " api --markdown").out);
}

TEST(ApiCommand, ScriptingDocIsUpToDate) {
  auto result =
      RunCommand(GameclientCommand() + " api --markdown --intro '" + kSource + "/docs/scripting-guide.md'");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Comparing inside EXPECT_TRUE makes a failure print just the message below, where EXPECT_EQ
  // would also print both documents.
  EXPECT_TRUE(result.out == ReadText(kSource + "/docs/scripting.md"))
      << "docs/scripting.md is stale: regenerate it with scripts/gen-docs "
         "(gameclient api --markdown --intro docs/scripting-guide.md > docs/scripting.md)";
}

}  // namespace
