// Numbered-placeholder formatting.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/core/format.h"

// A format is a literal of the code: no runtime text can become one.
static_assert(!std::is_convertible_v<std::string, engine::FormatString<int>>);
static_assert(!std::is_convertible_v<const char*, engine::FormatString<int>>);

TEST(Format, FillsPlaceholdersByNumber) {
  EXPECT_EQ(engine::Format("ENGINE UDID->{0}", "abc"), "ENGINE UDID->abc");
  EXPECT_EQ(engine::Format("{1}-{0}", "abc", 2), "2-abc");
  EXPECT_EQ(engine::Format("{{0}} {0}", "abc"), "{0} abc");
  EXPECT_EQ(engine::Format("{0} of {1}", "{1}", "{0}"), "{1} of {0}");  // arguments are never expanded
}

// Content templates (localization texts) are filled at run time and keep what they cannot fill.
TEST(Format, ContentTemplateKeepsWhatItCannotFill) {
  struct Case { const char* format; std::string expected; };
  const Case cases[] = {
      {"{1}-{0}", "2-abc"},
      {"{{0}} {0}", "{0} abc"},
      {"{5} kept", "{5} kept"},
      {"{x} {", "{x} {"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FormatContentTemplate(c.format, "abc", 2), c.expected) << c.format;
}
