// File-name pattern matching with "*" and "?", without backtracking blow-up.
#include "storage/name_pattern.h"

namespace Common::Utils {

namespace {

// Length of the UTF-8 sequence starting at `at`: its lead byte and the continuation bytes after it.
size_t CharLength(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace

bool MatchNamePattern(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  // Where the last "*" was seen and how much of the name it has taken; on a mismatch it takes one
  // more character. Remembering only the last star keeps this linear in practice.
  size_t star = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n += CharLength(name, n);
      ++p;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      starName += CharLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace Common::Utils
