// The clean-up of Lua-table text: comments and white space removed exactly as the clean-up pattern does.
#include "script/lua_table/lua_table_cleanup.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

using Common::Utils::luatable::CleanInto;
using Common::Utils::luatable::CleanIntoScalar;
using Common::Utils::luatable::CleanText;
using Common::Utils::luatable::InsideOuterBraces;

TEST(LuaTableCleanup, RemovesCommentsAndWhiteSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::string cleaned;
  };
  const Case cases[] = {
      {"ascii white space, also inside strings", "a = \"x y\",\r\n\tb\v=\f1,", "a=\"xy\",b=1,"},
      {"line comment takes its line feed", "a=1, -- note\nb=2,", "a=1,b=2,"},
      {"line comment on a last line without a line feed stays", "a=1, -- note here", "a=1,--notehere"},
      {"line comment ends at the line feed only", "--x\ry\nz", "z"},
      {"dashes on a last line stay", "a-b --- c", "a-b---c"},
      {"block comment", "--[[ x ]]a", "a"},
      {"block comment reaches the last ]] of the text", "--[[x]]a=t[k[1]],b", ",b"},
      {"block comment needs [[ on the same line", "--\n[[x]]", "[[x]]"},
      {"block comment opened later on its line", "--note [[x\ny]]z", "z"},
      {"block comment needs a character before ]]", "--[[]]", "--[[]]"},
      {"empty block comment falls back to a line comment", "--[[]]\nz", "z"},
      {"block comment from the middle of a line", "x--[[a\n]]y", "xy"},
      {"block comment without ]] is a line comment", "--[[a\nb", "b"},
      {"later line comments after a block", "--[[a]]--b\nc --d\ne", "ce"},
      {"unicode space separators", "a\u00a0b\u3000c\u2028d\u2029e\u0085f\u1680g\u205fh\u200ai\u2000j\u202fk",
       "abcdefghijk"},
      {"other characters near those are kept", "\u200b\u00a9\u1681\u2030\u3001\xe2\x80",
       "\u200b\u00a9\u1681\u2030\u3001\xe2\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanText(c.text), c.cleaned) << c.name;
}

// Compares the one-pass clean-up with a backtracking regular-expression engine running the pattern
// (with '.' spelled [^\n], as in the original's dialect) on many small texts over the characters that
// matter.
TEST(LuaTableCleanup, AgreesWithThePatternOnRandomTexts) {
  const std::regex pattern(R"(--[^\n]*\[\[[\s\S]+\]\]|--[^\n]*\n|[\n\r\t ])");
  const std::string alphabet = "--[]] \na\r";
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(CleanText(text), std::regex_replace(text, pattern, "")) << '"' << text << '"';
  }
}

// The 16-byte block path and the byte-at-a-time path agree, on long texts with every kind of byte that
// matters, white space of every width and comments crossing block boundaries.
TEST(LuaTableCleanup, BlockAndByteAtATimePathsAgree) {
  const std::string pieces[] = {" ",      "\t",     "\n",     "\r\n",   "\v",      "\f",     "-",
                                "--",     "[[",     "]]",     "a",      "bcdefgh", "{",      "=",
                                "\"",     ",",      "\u00a0", "\u0085", "\u00a9",  "\u1680", "\u2000",
                                "\u200a", "\u200b", "\u2028", "\u202f", "\u205f",  "\u3000", "\u3001",
                                "\u4e2d", "\xe2",   "\xc2"};
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::size_t length = random() % 600;
    // Mostly plain bytes, so that whole blocks take the fast ways too.
    while (text.size() < length) {
      std::size_t pick = random() % 64;
      text += pick < std::size(pieces) ? pieces[pick] : std::string(1 + random() % 20, 'x');
    }
    std::string fast(text.size(), '\0');
    std::string slow(text.size(), '\0');
    fast.resize(CleanInto(text, fast.data()));
    slow.resize(CleanIntoScalar(text, slow.data()));
    ASSERT_EQ(fast, slow) << round;
  }
}

TEST(LuaTableCleanup, CutsToWhatLiesBetweenTheOuterBraces) {
  EXPECT_EQ(InsideOuterBraces("return{a={},}"), "a={},");
  EXPECT_EQ(InsideOuterBraces("{}"), "");
  EXPECT_FALSE(InsideOuterBraces("a=1,"));
  EXPECT_FALSE(InsideOuterBraces("a={"));
  EXPECT_FALSE(InsideOuterBraces("}a{"));
}
