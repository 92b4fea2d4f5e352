// EngineHelper's flags, colours and script data from scripts: 32-bit flag shifts, HTML colour forms
// and names, strings split into UTF-16 code units, and MD5 known answers.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Evaluates EngineHelper's pure data functions in Lua and compares the text of each result with a
// known answer. The constructor shortens the helper's table to the global H, which the expressions
// in all tests rely on. The tests are tables of cases, so a new case is usually one more row, with
// the expected value written as Lua prints it.
class EngineHelperScriptDataTest : public testsupport::EngineTest {
 protected:
  EngineHelperScriptDataTest() { lua_.Run("H = Common.Utils.EngineHelper"); }
  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperScriptDataTest, FlagsShiftIn32BitsAndCombineIn64) {
  // The shift count wraps at 32: 32 acts as 0, 33 as 1 and -1 as 31. Bit 31 is the sign bit of the
  // 32-bit result, so it widens to -2147483648 with all higher bits set. Removing it from -1 hence
  // clears those too and leaves 2147483647.
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"H.DefineFlag(0)", "1"},
      {"H.DefineFlag(31)", "-2147483648"},
      {"H.DefineFlag(32)", "1"},
      {"H.DefineFlag(33)", "2"},
      {"H.DefineFlag(-1)", "-2147483648"},
      {"H.AddFlag(H.DefineFlag(3), 1 << 40)", "1099511627784"},
      {"H.HasFlag(1 << 40 | 4, 1 << 40)", "true"},
      {"H.HasFlag(H.DefineFlag(31), 1 << 31)", "true"},  // the sign-extended flag keeps bit 31
      {"H.HasFlag(6, 1)", "false"},
      {"H.RemoveFlag(-1, H.DefineFlag(31))", "2147483647"},
      {"H.RemoveFlag(7, 2)", "5"},
  };
  for (const Case& c : cases) EXPECT_EQ(lua_.Str(c.expression), c.value) << c.expression;
}

TEST_F(EngineHelperScriptDataTest, GetColorReadsHexFormsAndNamesAndFallsBackToWhite) {
  struct Case {
    // Short forms double each digit: F80 becomes FF 88 00, or 255 136 0. Wrong lengths, bad digits
    // and a missing # give white.
    const char* html;
    const char* rgba;  // 0..255 each
  } cases[] = {
      {"#F80", "255 136 0 255"},      {"#f808", "255 136 0 136"},       {"#00FF7F", "0 255 127 255"},
      {"#FF000080", "255 0 0 128"},   {"red", "255 0 0 255"},           {"Orange", "255 165 0 255"},
      {"grey", "128 128 128 255"},    {"junk", "255 255 255 255"},      {"#12345", "255 255 255 255"},
      {"#GG0000", "255 255 255 255"}, {"", "255 255 255 255"},          {"FF0000", "255 255 255 255"},
  };
  for (const Case& c : cases) {
    const std::string colour = std::string("H.GetColor('") + c.html + "')";
    // Adding 0.5 before the floor rounds to the nearest step, so a channel stored slightly under
    // 136/255 still reads 136.
    EXPECT_EQ(lua_.Str("string.format('%d %d %d %d', math.floor(" + colour + ".r * 255 + 0.5), math.floor(" + colour +
                       ".g * 255 + 0.5), math.floor(" + colour + ".b * 255 + 0.5), math.floor(" + colour +
                       ".a * 255 + 0.5))"),
              c.rgba)
        << c.html;
  }
}

TEST_F(EngineHelperScriptDataTest, StrToArrayGivesOneEntryPerUtf16CodeUnit) {
  struct Case {
    const char* label;
    // The literals are split before "b" because b is a hex digit and would otherwise be read as
    // part of the escape.
    const char* text;
    const char* entries;  // joined by '|'
  } cases[] = {
      {"ascii", "ab", "a|b"},
      {"inside the Basic Multilingual Plane", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0|\xE5\xA5\xBD"},
      {"outside it: two units, neither writable alone", "a\xF0\x9F\x98\x80" "b",
       "a|\xEF\xBF\xBD|\xEF\xBF\xBD|b"},
      {"a byte that is not UTF-8", "a\xFF" "b", "a|\xEF\xBF\xBD|b"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set as a global, the raw bytes reach the function without passing through Lua source.
    lua_.env_.SetGlobal("text", std::string(c.text));
    EXPECT_EQ(lua_.Str("table.concat(H.StrToArray(text), '|')"), c.entries);
  }
}

TEST_F(EngineHelperScriptDataTest, GetMD5GivesLowerCaseHexAndNilForNothing) {
  EXPECT_EQ(lua_.Str("H.GetMD5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(lua_.Str("H.GetMD5('The quick brown fox jumps over the lazy dog')"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(lua_.Str("H.GetMD5('\\xE4\\xBD\\xA0')"), "df1fd9101108b40d26977a8d0bb9fd1e");  // the UTF-8 bytes
  EXPECT_EQ(lua_.Str("H.GetMD5('')"), "nil");
  EXPECT_EQ(lua_.Str("H.GetMD5(nil)"), "nil");
}

}  // namespace
