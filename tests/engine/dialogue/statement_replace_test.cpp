// Bracketed blackboard variables in statement texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/dialogue/statement.h"

namespace {

// Fills bracketed names in a text from a blackboard and checks how the blackboard types the values
// behind them. The table rows share one blackboard and pair a text with its expected result.
// Further tests check that a statement's replaced copy leaves the original alone, and that a
// number written to an existing variable takes that variable's type.
struct Case {
  const char* text;
  const char* expected;
};

TEST(StatementReplaceTest, ReplacesKnownVariablesOnly) {
  engine::Blackboard bb;
  bb.SetValue("name", std::string("Ann"));
  bb.SetValue("gold", 12);
  bb.SetValue("ratio", 0.25f);
  bb.SetValue("ok", true);
  // The value looks like a placeholder itself; a replacement that scanned its own output would
  // turn it into 12.
  bb.SetValue("trick", std::string("[gold]"));
  const Case cases[] = {
      {"Hello [name]!", "Hello Ann!"},
      {"[name] has [gold] gold", "Ann has 12 gold"},
      {"[ratio] [ok]", "0.25 true"},
      {"[missing] stays", "[missing] stays"},
      {"open [name", "open [name"},
      {"[[name]]", "[Ann]"},
      {"] [name]", "] Ann"},
      {"[trick] is not read again", "[gold] is not read again"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ReplaceBlackboardVariables(c.text, &bb), c.expected) << c.text;
  // Without a blackboard the text comes back with its brackets.
  EXPECT_EQ(engine::ReplaceBlackboardVariables("[name]", nullptr), "[name]");
}

TEST(StatementReplaceTest, CopyKeepsTheOriginal) {
  engine::Blackboard bb;
  bb.SetValue("name", std::string("Ann"));
  engine::Statement statement("Hi [name]", "clip", "meta");
  auto copy = statement.BlackboardReplace(&bb);
  EXPECT_EQ(copy->text, "Hi Ann");
  EXPECT_EQ(copy->audio, "clip");
  EXPECT_EQ(statement.text, "Hi [name]");
}

TEST(BlackboardTest, NumbersKeepTheVariablesKind) {
  engine::Blackboard bb;
  bb.SetValue("f", 1.5f);
  bb.SetValue("f", 2);  // a whole number from a script keeps a float variable float
  EXPECT_STREQ(engine::BlackboardKindName(bb.GetVariable("f")->value()), "float");
  bb.SetValue("i", 4);
  bb.SetValue("i", 2.9f);
  // The variable began as an int, so 2.9 is cut to 2.
  EXPECT_EQ(bb.GetValue<int>("i"), 2);
  bb.SetValue("i", std::string("text"));  // another kind replaces it
  EXPECT_EQ(bb.GetValue<std::string>("i"), "text");
  EXPECT_FALSE(bb.GetValue<int>("i"));
}

}  // namespace
