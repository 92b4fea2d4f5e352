// The renderer's libraries (cairo, pango, pangocairo, pangoft2, fontconfig, glib, gobject), opened on
// the first picture rather than when the process starts: with their own dependencies they are about
// thirty shared libraries, which a client that never draws a picture would map and relocate at every
// start for nothing.
//
// How calls read: for every function in ENGINE_GRAPHICS_FUNCTIONS, namespace engine holds a pointer of
// the same name and type, so code inside namespace engine calls `cairo_fill(cr)` as it would call the
// library, and the unqualified name finds the pointer before the library's declaration. The engine does
// not link these libraries, so a call the list lacks is an undefined symbol at link time: add one line
// per function called (the library it lives in, then its name). The pointers are set by
// OpenGraphicsLibraries; Painter's constructor calls it, so anything drawing through a Painter finds
// them set.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string>
#include <string_view>

// X(library, function), library one of: Cairo, Pango, PangoCairo, PangoFt2, Fontconfig, Glib, Gobject.
#define ENGINE_GRAPHICS_FUNCTIONS(X)                    \
  X(Cairo, cairo_clip)                                  \
  X(Cairo, cairo_close_path)                            \
  X(Cairo, cairo_create)                                \
  X(Cairo, cairo_destroy)                               \
  X(Cairo, cairo_fill)                                  \
  X(Cairo, cairo_font_options_create)                   \
  X(Cairo, cairo_font_options_destroy)                  \
  X(Cairo, cairo_font_options_set_antialias)            \
  X(Cairo, cairo_font_options_set_hint_metrics)         \
  X(Cairo, cairo_font_options_set_hint_style)           \
  X(Cairo, cairo_font_options_set_subpixel_order)       \
  X(Cairo, cairo_identity_matrix)                       \
  X(Cairo, cairo_image_surface_create)                  \
  X(Cairo, cairo_image_surface_create_for_data)         \
  X(Cairo, cairo_image_surface_get_data)                \
  X(Cairo, cairo_image_surface_get_stride)              \
  X(Cairo, cairo_line_to)                               \
  X(Cairo, cairo_matrix_init)                           \
  X(Cairo, cairo_matrix_invert)                         \
  X(Cairo, cairo_move_to)                               \
  X(Cairo, cairo_new_path)                              \
  X(Cairo, cairo_paint)                                 \
  X(Cairo, cairo_pattern_create_for_surface)            \
  X(Cairo, cairo_pattern_destroy)                       \
  X(Cairo, cairo_pattern_set_extend)                    \
  X(Cairo, cairo_pattern_set_filter)                    \
  X(Cairo, cairo_pattern_set_matrix)                    \
  X(Cairo, cairo_rectangle)                             \
  X(Cairo, cairo_restore)                               \
  X(Cairo, cairo_save)                                  \
  X(Cairo, cairo_set_antialias)                         \
  X(Cairo, cairo_set_matrix)                            \
  X(Cairo, cairo_set_operator)                          \
  X(Cairo, cairo_set_source)                            \
  X(Cairo, cairo_set_source_rgba)                       \
  X(Cairo, cairo_surface_destroy)                       \
  X(Cairo, cairo_surface_flush)                         \
  X(Cairo, cairo_surface_mark_dirty)                    \
  X(Pango, pango_attr_list_unref)                       \
  X(Pango, pango_context_set_round_glyph_positions)     \
  X(Pango, pango_font_description_free)                 \
  X(Pango, pango_font_description_from_string)          \
  X(Pango, pango_font_description_set_size)             \
  X(Pango, pango_font_map_create_context)               \
  X(Pango, pango_layout_get_iter)                       \
  X(Pango, pango_layout_get_pixel_size)                 \
  X(Pango, pango_layout_iter_free)                      \
  X(Pango, pango_layout_iter_get_line_yrange)           \
  X(Pango, pango_layout_iter_next_line)                 \
  X(Pango, pango_layout_new)                            \
  X(Pango, pango_layout_set_alignment)                  \
  X(Pango, pango_layout_set_attributes)                 \
  X(Pango, pango_layout_set_font_description)           \
  X(Pango, pango_layout_set_text)                       \
  X(Pango, pango_layout_set_width)                      \
  X(Pango, pango_layout_set_wrap)                       \
  X(Pango, pango_parse_markup)                          \
  X(PangoCairo, pango_cairo_context_set_font_options)   \
  X(PangoCairo, pango_cairo_context_set_resolution)     \
  X(PangoCairo, pango_cairo_font_map_new_for_font_type) \
  X(PangoCairo, pango_cairo_show_layout)                \
  X(PangoCairo, pango_cairo_update_context)             \
  X(PangoFt2, pango_fc_font_map_get_type)               \
  X(PangoFt2, pango_fc_font_map_set_config)             \
  X(Fontconfig, FcConfigAppFontAddFile)                 \
  X(Fontconfig, FcConfigCreate)                         \
  X(Fontconfig, FcConfigDestroy)                        \
  X(Glib, g_free)                                       \
  X(Gobject, g_object_unref)                            \
  X(Gobject, g_type_check_instance_cast)

namespace engine {

#define ENGINE_GRAPHICS_DECLARE_POINTER(library, function) extern decltype(&::function) function;
ENGINE_GRAPHICS_FUNCTIONS(ENGINE_GRAPHICS_DECLARE_POINTER)
#undef ENGINE_GRAPHICS_DECLARE_POINTER

// Opens the libraries and sets every pointer above, once for the process; later and concurrent calls
// wait for the first and return its outcome. False when a library or one of its functions is missing,
// with the reason (the library's file name and the loader's text) in *why; the first failure is also
// logged as an error.
bool OpenGraphicsLibraries(std::string* why);

// Tests only: makes the first OpenGraphicsLibraries open `replacement` instead of the library file
// `file_name` (e.g. "libcairo.so.2"), to see the renderer fail as on a machine without that library.
// No effect once the libraries were opened.
void ReplaceGraphicsLibraryForTesting(std::string_view file_name, std::string replacement);

}  // namespace engine
