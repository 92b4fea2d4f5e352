// Text formatting with numbered placeholders ("{0} of {1}"), the form every log line of the system uses.
// The format is a literal of the code (FormatString), so that text from outside — a server answer, a
// path, a key — can only ever be an argument and is never expanded.
#pragma once

#include <charconv>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Converts one argument to its text form. Booleans print as "True"/"False", the way log lines show them.
template <typename T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);  // same text as a stream, without making one
  } else if constexpr (std::is_floating_point_v<T>) {
    // A stream's default for a number is %g with 6 digits: the same text, without making a stream
    // (which cost a microsecond per number in a progress line logged every frame).
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    return std::string(text, end);
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

namespace format_detail {
// Replaces "{N}" with the N-th argument; "{{" and "}}" stand for literal braces. A placeholder whose
// number has no argument is kept as written, so a bad template never loses text. Reached only
// through Format and FormatContentTemplate.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

// Not constexpr: calling it while checking a format at compile time makes the build fail there.
void FormatPlaceholderWithoutArgument();

// Every "{N}" of `format` must name one of the `arg_count` arguments.
consteval void CheckPlaceholders(std::string_view format, std::size_t arg_count) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '{') continue;
    if (i + 1 < format.size() && format[i + 1] == '{') {
      ++i;
      continue;
    }
    std::size_t index = 0;
    std::size_t j = i + 1;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') index = index * 10 + (format[j++] - '0');
    if (j > i + 1 && j < format.size() && format[j] == '}' && index >= arg_count) FormatPlaceholderWithoutArgument();
  }
}
}  // namespace format_detail

// A format written in the code, with placeholders checked against the number of arguments at compile
// time. It cannot be made from a runtime string.
template <std::size_t ArgCount>
class BasicFormatString {
 public:
  template <std::size_t N>
  consteval BasicFormatString(const char (&text)[N]) : text_(text, N - 1) {  // NOLINT: implicit on purpose
    format_detail::CheckPlaceholders(text_, ArgCount);
  }
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

template <typename... Args>
using FormatString = BasicFormatString<sizeof...(Args)>;  // a non-deduced context: Args come from the arguments


template <typename... Args>
std::string Format(FormatString<Args...> format, const Args&... args) {
  return format_detail::FormatIndexed(format.text(), std::vector<std::string>{ToText(args)...});
}

// Fills a template that the game's own content ships (a localization text, a build setting's
// template) — never text that came from a server or a player. Everywhere else use Format.
template <typename... Args>
std::string FormatContentTemplate(std::string_view content_template, const Args&... args) {
  return format_detail::FormatIndexed(content_template, std::vector<std::string>{ToText(args)...});
}

}  // namespace engine
