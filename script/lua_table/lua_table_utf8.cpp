// Finding where well-formed UTF-8 ends, by the table of well-formed byte sequences.
#include "script/lua_table/lua_table_utf8.h"

namespace Common::Utils::luatable {

namespace {

// The length of the well-formed character at the start of s (n bytes), or 0 when there is none.
std::size_t CharacterLength(const unsigned char* s, std::size_t n) {
  unsigned char lead = s[0];
  if (lead < 0x80) return 1;
  // The first continuation byte's range depends on the lead; the others are always 80..BF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (n < length || s[1] < low || s[1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (s[k] < 0x80 || s[k] > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::size_t WellFormedUtf8Prefix(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  std::size_t at = 0;
  while (at < n) {
    if (s[at] < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = CharacterLength(s + at, n - at);
    if (length == 0) break;
    at += length;
  }
  return at;
}

}  // namespace Common::Utils::luatable
