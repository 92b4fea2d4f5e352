// Numbered-placeholder formatting.
#include <gtest/gtest.h>

#include "engine/core/format.h"

// Formats a table of patterns with the arguments "abc" and 2, covering reordered, escaped,
// out-of-range and malformed placeholders.
TEST(Format, FillsPlaceholdersByNumber) {
  struct Case { const char* format; std::string expected; };
  const Case cases[] = {
      {"ENGINE UDID->{0}", "ENGINE UDID->abc"},
      {"{1}-{0}", "2-abc"},
      {"{{0}} {0}", "{0} abc"},
      {"{5} kept", "{5} kept"},
      {"{x} {", "{x} {"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Format(c.format, "abc", 2), c.expected) << c.format;
}
