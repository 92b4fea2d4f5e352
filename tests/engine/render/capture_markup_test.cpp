// Rich text as the interface writes it, turned into the markup the text layout reads.
#include <gtest/gtest.h>

#include "engine/render/painter_markup.h"

namespace {

// One table pairs rich text strings with the exact markup expected of
// engine::RichTextToPangoMarkup, and a loop compares every row at the same scale of 2, printing
// the input when a row fails.
struct MarkupCase {
  const char* rich;
  const char* markup;
};

TEST(CaptureMarkup, TagsBecomeSpansAndEverythingElseStaysText) {
  // An eight-digit colour is split: alpha 0x80 is 128, and 128 × 257 = 32896 stretches it to 16
  // bits, where 255 would give 65535. In the crossed row </b> arrives while <i> is innermost, so
  // it stays text, and both tags still close in nesting order.
  const MarkupCase cases[] = {
      {"plain & <simple>", "plain &amp; &lt;simple&gt;"},
      {"<b>bold</b> <i>it</i>", "<b>bold</b> <i>it</i>"},
      {"<color=#FF0000>red</color>", "<span foreground=\"#FF0000\">red</span>"},
      {"<color=#00FF0080>half</color>", "<span foreground=\"#00FF00\" fgalpha=\"32896\">half</span>"},
      {"<color=yellow>named</color>", "<span foreground=\"yellow\">named</span>"},
      {"<size=20>big</size>", "<span size=\"40960\">big</span>"},  // 20 units × 2 pixels, in 1024ths
      {"<b>left open", "<b>left open</b>"},
      {"stray </b> closer", "stray &lt;/b&gt; closer"},
      {"<b><i>crossed</b></i>", "<b><i>crossed&lt;/b&gt;</i></b>"},
      {"<color=#12>short</color>", "&lt;color=#12&gt;short&lt;/color&gt;"},
      {"<color=\"><b>x</b>", "&lt;color=&quot;&gt;<b>x</b>"},
      {"<size=-3>neg</size>", "&lt;size=-3&gt;neg&lt;/size&gt;"},
      {"a < b", "a &lt; b"},
  };
  for (const MarkupCase& c : cases) EXPECT_EQ(engine::RichTextToPangoMarkup(c.rich, 2), c.markup) << c.rich;
}

}  // namespace
