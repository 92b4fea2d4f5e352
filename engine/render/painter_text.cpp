// Pango layout over a pinned font set.
#include "engine/render/painter_text.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/render/graphics_library.h"
#include "engine/render/painter.h"
#include "engine/render/painter_markup.h"

namespace engine {
namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};
// Order matters: pango tries the first family and turns to the second for characters it lacks.
constexpr const char* kFontFamilies = "DejaVu Sans, WenQuanYi Micro Hei";

// One font map for the process: the fonts above and nothing else. Pango's font maps are not for
// concurrent use, so drawing text takes TextLock().
PangoFontMap* PinnedFontMap() {
  // The static initialiser runs once, on first use, and the map is then kept for the life of the
  // process. A font file that cannot be added is logged and skipped, so drawing carries on.
  static PangoFontMap* map = [] {
    FcConfig* config = FcConfigCreate();
    for (const char* file : kFontFiles) {
      if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file))) {
        LogWarning("renderer: the font {0} is missing; text falls back to the remaining fonts", file);
      }
    }
    PangoFontMap* made = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(made), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    return made;
  }();
  return map;
}

std::mutex& TextLock() {
  static std::mutex lock;
  return lock;
}

// Returns a context the caller must unref. Hinting and rounding of glyph positions are off, so
// advances are not snapped to whole pixels and text keeps its proportions at different scales.
PangoContext* PinnedContext(cairo_t* cr) {
  PangoContext* context = pango_font_map_create_context(PinnedFontMap());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // At 72 dots per inch a point equals a pixel, which lets DrawText and the size tags give pixel
  // sizes as points.
  pango_cairo_context_set_resolution(context, 72);
  pango_context_set_round_glyph_positions(context, FALSE);
  // Takes over the cairo context's current transform, so a plane transform must be set before the
  // text is drawn.
  pango_cairo_update_context(cr, context);
  return context;
}

PangoAlignment ToPango(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::Left: return PANGO_ALIGN_LEFT;
    case HorizontalAlign::Right: return PANGO_ALIGN_RIGHT;
    case HorizontalAlign::Center: break;
  }
  return PANGO_ALIGN_CENTER;
}

void SetContent(PangoLayout* layout, std::string_view rich_text, float unit_scale) {
  const std::string markup = RichTextToPangoMarkup(rich_text, unit_scale);
  PangoAttrList* attributes = nullptr;
  char* plain = nullptr;
  // On success the attribute list and plain text belong to us and are released once the layout has
  // taken its own hold on them. If pango refuses the markup, for instance over an unknown colour
  // name, the original text is shown with its tags visible.
  if (pango_parse_markup(markup.c_str(), -1, 0, &attributes, &plain, nullptr, nullptr)) {
    pango_layout_set_text(layout, plain, -1);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    g_free(plain);
  } else {
    pango_layout_set_text(layout, std::string(rich_text).c_str(), -1);
  }
}

// The height in pixels of the layout's first lines that fit within max_height whole.
int WholeLinesHeight(PangoLayout* layout, double max_height) {
  // Line positions come in pango units, PANGO_SCALE to the pixel, so the limit is converted to
  // match.
  const double limit = max_height * PANGO_SCALE;
  int fitted = 0;
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  do {
    int top = 0, bottom = 0;
    pango_layout_iter_get_line_yrange(line, &top, &bottom);
    if (bottom > limit) break;
    fitted = bottom;
  } while (pango_layout_iter_next_line(line));
  pango_layout_iter_free(line);
  return static_cast<int>(std::ceil(fitted / static_cast<double>(PANGO_SCALE)));
}

}  // namespace

void DrawText(Painter& painter, std::string_view rich_text, const Rect& screen_rect, const TextStyle& style) {
  const float pixel_size = style.fontSize * style.unitScale;
  // The negated comparison also rejects a NaN size.
  if (rich_text.empty() || !(pixel_size > 0) || style.color.a <= 0) return;
  const Rect box = painter.ToDevice(screen_rect);
  // Held to the end of the function, because creating, measuring and showing the layout each use
  // the shared font map.
  std::lock_guard<std::mutex> hold(TextLock());
  cairo_t* cr = painter.context();
  PangoContext* context = PinnedContext(cr);
  PangoLayout* layout = pango_layout_new(context);

  PangoFontDescription* font = pango_font_description_from_string(kFontFamilies);
  // Pango sizes are scaled integers: 16 pixels is stored as 16384.
  pango_font_description_set_size(font, static_cast<int>(std::lround(pixel_size * PANGO_SCALE)));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  // The width makes pango both break lines and align them inside the box; a word too long for a
  // line may be broken between characters.
  if (style.wrap && box.width > 0) {
    pango_layout_set_width(layout, static_cast<int>(std::lround(box.width * PANGO_SCALE)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, ToPango(style.horizontal));
  // The content must be set before measuring. It gets the same unit scale as the base font, so
  // size tags and untagged text grow together.
  SetContent(layout, rich_text, style.unitScale);

  int text_width = 0, text_height = 0;
  pango_layout_get_pixel_size(layout, &text_width, &text_height);
  // Using the reduced height here means vertical alignment below places just the lines that will
  // be shown.
  if (style.wholeLinesOnly) text_height = std::min(text_height, WholeLinesHeight(layout, box.height));
  double x = box.x, y = box.y;
  if (!style.wrap || box.width <= 0) {
    // An unwrapped layout has no width to align in: place its block by hand.
    if (style.horizontal == HorizontalAlign::Center) x += (box.width - text_width) / 2.0;
    if (style.horizontal == HorizontalAlign::Right) x += box.width - text_width;
  }
  // Device y runs downwards from the top of the box, so a 40-high text in a 100-high box moves
  // down by 30. Text taller than the box gets a negative shift and spills out at both ends.
  if (style.vertical == VerticalAlign::Middle) y += (box.height - text_height) / 2.0;
  if (style.vertical == VerticalAlign::Bottom) y += box.height - text_height;

  cairo_save(cr);
  if (style.wholeLinesOnly) {
    // Only the height is meant to cut. The sides reach far past the text: with x 10, box width 100
    // and text width 40, the clip runs from -130 to 290.
    cairo_rectangle(cr, x - box.width - text_width, y, 3.0 * (box.width + text_width), text_height);
    cairo_clip(cr);
  }
  cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
  // Pango draws the layout with its top left corner at the current point, not on the baseline.
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  // Also drops the whole-lines clip, so it does not limit later drawing.
  cairo_restore(cr);
  g_object_unref(layout);
  g_object_unref(context);
}

}  // namespace engine
