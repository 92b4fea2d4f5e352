// Text on a painter: rich text laid out by pango in a rectangle.
//
// What is pinned, so the same text gives the same pixels on every machine with the project's fonts:
// the fonts are a fontconfig set of our own holding only DejaVu Sans (regular, bold, oblique, bold
// oblique; fonts-dejavu-core) and WenQuanYi Micro Hei for Chinese (fonts-wqy-microhei), so neither the
// machine's fonts nor its fontconfig rules take part; glyphs are grey-antialiased without hinting,
// metrics unhinted and glyph positions unrounded; the layout runs at 72 dots per inch.
#pragma once

#include <string_view>

#include "engine/math/vector.h"

namespace engine {

class Painter;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 14;   // in the text's units
  float unitScale = 1;   // picture pixels per unit (also for <size=N>)
  Color color;
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;      // break lines at the rectangle's width; otherwise overflow sideways
  bool wholeLinesOnly = false;  // draw only the lines that fit the rectangle's height whole
};

// Rich text (engine/render/painter_markup.h) inside a rectangle of screen pixels. Lines beyond the
// rectangle's height overflow it, as the interface's texts do, unless style.wholeLinesOnly: then the
// block is the lines that fit, placed as if they were all the text. Text whose markup pango refuses is
// drawn as it stands.
void DrawText(Painter& painter, std::string_view rich_text, const Rect& screen_rect, const TextStyle& style);

}  // namespace engine
