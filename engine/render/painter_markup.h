// Rich text as the interface writes it, turned into pango markup.
//
// Tags: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> and <size=N> (N in the text's own
// units, multiplied by `size_scale` into pixels). Anything else, a closing tag that closes nothing
// included, stays as literal text; tags left open close at the end.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string RichTextToPangoMarkup(std::string_view text, float size_scale);

}  // namespace engine
