// Text formatting with numbered placeholders ("{0} of {1}"), the form every log line of the system uses.
#pragma once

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
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

// Replaces "{N}" with the N-th argument; "{{" and "}}" stand for literal braces. A placeholder whose
// number has no argument is kept as written, so a bad format never loses text.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatIndexed(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace engine
