// The clean-up of Lua-table text before parsing: comments and every white-space character removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Common::Utils::luatable {

// Removes, left to right, what the pattern HostLuaTable::StrReg matches, trying its alternatives in
// order at each position:
//  1. "--", then "[[" later on the same line, then everything up to the last "]]" of the whole text
//     (at least one character must lie between "[[" and that "]]");
//  2. "--" to the end of its line, the line feed included (nothing is removed when no line feed follows);
//  3. one white-space character: tab, line feed, vertical tab, form feed, carriage return, space, and
//     the UTF-8 forms of U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
// Every other byte is kept. One pass; linear in the length of the text. Writes the cleaned bytes to
// out, which must have room for text.size() bytes, and returns their number.
std::size_t CleanInto(std::string_view text, char* out);

// The same, a byte at a time on every machine (CleanInto uses 16-byte blocks where the processor can).
std::size_t CleanIntoScalar(std::string_view text, char* out);

// The same, as a new string.
std::string CleanText(std::string_view text);

// What lies strictly between the first "{" and the last "}" of a cleaned text, or nothing when the text
// has no such pair (no "{", no "}", or the first "{" after the last "}").
std::optional<std::string_view> InsideOuterBraces(std::string_view cleaned);

}  // namespace Common::Utils::luatable
