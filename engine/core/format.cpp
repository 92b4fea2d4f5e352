// Numbered-placeholder formatting.
#include "engine/core/format.h"

namespace engine {

// One pass from left to right: inserted argument text is not scanned again, so "{0} of {1}" with
// "3" and "{0}" gives "3 of {0}".
std::string format_detail::FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = format.substr(i + 1, close - i - 1);
        bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
        // At most five digits, so stoul cannot overflow. When any check fails, only the brace is
        // copied below and the loop carries on, which keeps the whole placeholder as written.
        if (numeric && digits.size() < 6) {
          size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += args[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace engine
