// Phone-chat statements: localization on and off, the say nodes' copies and GetUid's digits.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dialogue/phone_chat_statement.h"
#include "dialogue/talk_statement.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace dialoguetest {
namespace {

// Checks how statements turn into the lines that scripts receive. The constructor installs a
// lookup with two known ids that gives an empty string for others, and the base fixture's
// destructor clears it again. One test localizes statements directly; others run small trees,
// where each line must be continued before the next node speaks.
class PhoneChatStatementTest : public DialogueTest {
 protected:
  PhoneChatStatementTest() {
    Common::Utils::SetDialogueTextLookup([](const std::string& id) {
      static const std::map<std::string, std::string> table = {{"t.hi", "Bonjour"}, {"n.mia", "Mia (fr)"}};
      auto it = table.find(id);
      return it == table.end() ? std::string() : it->second;
    });
  }
};

// One row of inputs, with the text and name that both statement classes must end up with. An empty
// key stands for one that is not set.
struct LocalizeCase {
  bool enabled;
  const char* textID;
  const char* nameID;
  const char* text;
  const char* name;
};

TEST_F(PhoneChatStatementTest, LocalizeTakesOnlyTheKeysThatAreSetWhenEnabled) {
  // The two keys work independently: without a textID the text stays "authored" while the name is
  // still looked up, and the reverse. The last row sets both keys but switches localization off,
  // so neither is used.
  const LocalizeCase cases[] = {
      {true, "t.hi", "n.mia", "Bonjour", "Mia (fr)"},
      {true, "", "n.mia", "authored", "Mia (fr)"},
      {true, "t.hi", "", "Bonjour", "Mia"},
      {false, "t.hi", "n.mia", "authored", "Mia"},
  };
  for (const LocalizeCase& c : cases) {
    PhoneChatStatement chat("authored");
    TalkStatement talk("authored");
    chat._name = talk._name = "Mia";
    chat._isLocalizationEnabled = talk._isLocalizationEnabled = c.enabled;
    chat._textID = talk._textID = c.textID;
    chat._nameID = talk._nameID = c.nameID;
    chat.Localize();
    talk.Localize();
    EXPECT_EQ(chat.text, c.text) << c.textID << c.enabled;
    EXPECT_EQ(chat._name, c.name) << c.nameID << c.enabled;
    EXPECT_EQ(talk.text, c.text) << c.textID << c.enabled;
    EXPECT_EQ(talk._name, c.name) << c.nameID << c.enabled;
  }
}

TEST_F(PhoneChatStatementTest, TheSayNodeSendsALocalizedReplacedCopyAndWaits) {
  // The first text comes from the lookup, replacing the authored "x"; the second has no key, so
  // its own text is used with [who] filled from the blackboard.
  Start(R"({"blackboard": {"who": "Ann"}, "nodes": [
    {"type": "StatementNodeLocalization", "statement": {"text": "x", "textID": "t.hi", "isLocalizationEnabled": true,
     "uid": 12345, "head": "mia.png"}, "next": [1]},
    {"type": "StatementTalk", "statement": {"text": "Hi [who]", "name": "Bo"}}]})");
  EXPECT_EQ(Said(), "Bonjour");
  // The copy that is sent keeps the fields that localization does not touch.
  EXPECT_EQ(Str("line.statement.uid .. ' ' .. line.statement.head"), "12345 mia.png");
  Run("line:Continue()");
  EXPECT_EQ(Said(), "Bonjour|Hi Ann");
  EXPECT_EQ(Str("line.statement.name"), "Bo");
  EXPECT_EQ(Str("line.statement:ToString()"), "Hi Ann");
  Run("line:Continue()");
  EXPECT_EQ(Said(), "Bonjour|Hi Ann|finished");
}

TEST_F(PhoneChatStatementTest, DefaultStatementsHaveTheirTexts) {
  // Neither node has a "statement" member, so the lines said are the defaults of the two statement
  // classes.
  Start("{\"nodes\": [{\"type\": \"StatementNodeLocalization\", \"next\": [1]}, {\"type\": \"StatementTalk\"}]}");
  Run("line:Continue()");
  EXPECT_EQ(Said(), "This is a dialogue text|This is a uitalk text");
}

TEST_F(PhoneChatStatementTest, GetUidHasFiveDigitsFromOneToEight) {
  bool seen_low = false, seen_high = false;
  // With five digits a draw, this gives 15000 digits, enough for both ends of the range to turn
  // up.
  for (int i = 0; i < 3000; ++i) {
    const std::string uid = std::to_string(PhoneChatStatement::GetUid());
    ASSERT_EQ(uid.size(), 5u) << uid;
    ASSERT_EQ(uid.find_first_not_of("12345678"), std::string::npos) << uid;
    seen_low |= uid.find('1') != std::string::npos;
    seen_high |= uid.find('8') != std::string::npos;
  }
  EXPECT_TRUE(seen_low && seen_high);
  const int fromLua = std::stoi(Str("PhoneChatStatement.GetUid()"));
  // These are the smallest and largest five-digit numbers that the digits 1 to 8 can form.
  EXPECT_TRUE(fromLua >= 11111 && fromLua <= 88888) << fromLua;
}

}  // namespace
}  // namespace dialoguetest
