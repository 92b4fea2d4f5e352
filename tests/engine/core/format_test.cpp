// Numbered-placeholder formatting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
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

// Numbers read as a stream writes them, whichever way they are turned into text.
TEST(Format, FloatingPointReadsAsAStreamWritesIt) {
  const double values[] = {0.0, -0.0, 0.5, 1.0 / 3, 100, 123456, 1234567, 1e-5, 2.5e-7, -42.125, 1e300,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    std::ostringstream stream_d, stream_f;
    stream_d << v;
    stream_f << static_cast<float>(v);
    EXPECT_EQ(engine::ToText(v), stream_d.str()) << v;
    if (std::isinf(v) || std::fabs(v) < 1e38) {
      EXPECT_EQ(engine::ToText(static_cast<float>(v)), stream_f.str()) << v;
    }
  }
  std::ostringstream nan;
  nan << std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(engine::ToText(std::numeric_limits<float>::quiet_NaN()), nan.str());
  EXPECT_EQ(engine::Format("Download progress->{0}", 0.25f), "Download progress->0.25");
}
