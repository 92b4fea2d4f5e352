// Rich-text tags to pango spans.
#include "engine/render/painter_markup.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Text that is not a recognised tag must pass through here, since a bare angle bracket or
// ampersand would make pango reject the whole markup.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

// True for an empty string; ColorSpan's length checks turn away a lone hash sign. The cast matters
// because isxdigit is undefined for negative char values.
bool IsHex(std::string_view s) {
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Letters alone are accepted, so a colour name cannot carry a quote that ends the attribute early.
// Whether pango knows the name is not checked here.
bool IsWord(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The opening span for a colour value, or "" when the value is no colour.
std::string ColorSpan(std::string_view value) {
  // One pair of surrounding double quotes is dropped, so quoted and bare values are read alike.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#' && IsHex(value.substr(1))) {
    if (value.size() == 7) return "<span foreground=\"" + std::string(value) + "\">";
    if (value.size() == 9) {
      int alpha = 0;
      // The alpha digits sit at positions 7 and 8, after the hash and six colour digits. Hex 80 is
      // 128, which scales to 128 * 65535 / 255 = 32896.
      std::from_chars(value.data() + 7, value.data() + 9, alpha, 16);
      // pango's alpha runs 1..65535; 0 means "unset", so a fully transparent colour keeps the lowest.
      const int pango_alpha = std::max(1, alpha * 65535 / 255);
      return "<span foreground=\"" + std::string(value.substr(0, 7)) + "\" fgalpha=\"" +
             std::to_string(pango_alpha) + "\">";
    }
    return "";
  }
  if (IsWord(value)) return "<span foreground=\"" + std::string(value) + "\">";
  return "";
}

std::string SizeSpan(std::string_view value, float size_scale) {
  float size = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must use up the whole value, so 12px is refused. Writing the test as not greater
  // than zero also catches NaN.
  if (ec != std::errc() || end != value.data() + value.size() || !(size > 0) || !std::isfinite(size)) return "";
  // The layout runs at 72 dots per inch, where a point is a pixel; pango sizes are in 1024ths.
  const long pango_size = std::lround(size * size_scale * 1024);
  // Size 20 at scale 0.5 gives 10240, ten pixels. A size that rounds to 0 is refused, and the tag
  // then stays literal.
  return pango_size > 0 ? "<span size=\"" + std::to_string(pango_size) + "\">" : "";
}

// An empty name marks text that is not a tag.
struct OpenTag {
  std::string name;
  std::string closing;
};

// The markup that opens tag `body` (the text between < and >), or "" when it is not a tag we know.
OpenTag Opening(std::string_view body, float size_scale, std::string* open) {
  if (body == "b") return *open = "<b>", OpenTag{"b", "</b>"};
  if (body == "i") return *open = "<i>", OpenTag{"i", "</i>"};
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
  if (name == "color") *open = ColorSpan(value);
  else if (name == "size") *open = SizeSpan(value, size_scale);
  else return {};
  // A known name with a bad value counts as no tag, so the caller prints it as written.
  if (open->empty()) return {};
  return {std::string(name), "</span>"};
}

}  // namespace

// Open tags are kept on a stack, and a closing tag counts only if it names the top one. With bold
// opened and then italic, a closing bold is printed literally and both close at the end, so the
// spans handed to pango stay properly nested.
std::string RichTextToPangoMarkup(std::string_view text, float size_scale) {
  std::string out;
  std::vector<OpenTag> open_tags;
  size_t at = 0;
  while (at < text.size()) {
    const size_t lt = text.find('<', at);
    if (lt == std::string_view::npos) break;
    AppendEscaped(out, text.substr(at, lt - at));
    const size_t gt = text.find('>', lt + 1);
    if (gt == std::string_view::npos) {
      // Without a closing bracket no further tag is possible; the rest, from this bracket on, is
      // escaped after the loop.
      at = lt;
      break;
    }
    const std::string_view body = text.substr(lt + 1, gt - lt - 1);
    bool taken = false;
    if (!body.empty() && body[0] == '/') {
      if (!open_tags.empty() && open_tags.back().name == body.substr(1)) {
        out += open_tags.back().closing;
        open_tags.pop_back();
        taken = true;
      }
    } else {
      std::string opening;
      OpenTag tag = Opening(body, size_scale, &opening);
      if (!tag.name.empty()) {
        out += opening;
        open_tags.push_back(std::move(tag));
        taken = true;
      }
    }
    if (!taken) AppendEscaped(out, text.substr(lt, gt - lt + 1));
    at = gt + 1;
  }
  if (at < text.size()) AppendEscaped(out, text.substr(at));
  // The innermost tag closes first, hence the reverse order.
  for (auto it = open_tags.rbegin(); it != open_tags.rend(); ++it) out += it->closing;
  return out;
}

}  // namespace engine
