// File-name patterns: "*" any run, "?" one character, everything else literal.
#include <gtest/gtest.h>

#include "storage/name_pattern.h"

// Runs a table of names and patterns through MatchNamePattern, which must match the name as a
// whole and not just a part of it.
TEST(NamePattern, MatchesWholeNames) {
  struct Case { const char* name; const char* pattern; bool matches; };
  // "*" may stand for nothing, so "?*?" accepts "ab" but not "a", which lacks a second character.
  // The long run of a's against many stars ends in a mismatch, which a matcher trying every split
  // would take very long to find.
  const Case cases[] = {
      {"a.txt", "*.txt", true},
      {"a.txt.bak", "*.txt", false},
      {".txt", "*.txt", true},
      {"a.txt", "*", true},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"h\xC3\xA9.x", "h?.x", true},  // "?" takes a whole UTF-8 character
      {"h\xC3\xA9.x", "h??.x", false},
      {"A.TXT", "*.txt", false},     // case matters
      {"a.txt", "a.txt", true},
      {"a.txt", "a.tx", false},
      {"data_1_final.bundle", "data_*_*.bundle", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
      {"ab", "a**b", true},
      {"ab", "?*?", true},
      {"a", "?*?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Common::Utils::MatchNamePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}
