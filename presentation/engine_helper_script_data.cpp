// EngineHelper's bit flags and script data: flags of 32-bit shifts, a string split into its UTF-16
// code units, and the MD5 of a string.
#include <span>

#include "engine/content/integrity.h"
#include "presentation/engine_helper.h"

namespace Common::Utils {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point starting at s[i], advancing i past it; a byte that does not start a well-formed
// sequence (a stray continuation, an overlong or truncated form, an encoded surrogate) is one
// U+FFFD and i moves on by one byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  }
  bool ok = length > 0 && i + length <= s.size();
  for (int k = 1; ok && k < length; ++k) {
    ok = (byte(i + k) & 0xC0) == 0x80;
    c = c << 6 | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  ok = ok && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  i += ok ? length : 1;
  return ok ? c : kReplacement;
}

}  // namespace

std::int64_t EngineHelper::DefineFlag(int n) {
  const unsigned shift = static_cast<unsigned>(n) & 31;  // n mod 32, as a 32-bit shift takes it
  return static_cast<std::int32_t>(std::uint32_t{1} << shift);
}

std::vector<std::string> EngineHelper::StrToArray(const std::string& s) {
  std::vector<std::string> units;
  for (size_t i = 0; i < s.size();) {
    const char32_t c = NextCodePoint(s, i);
    // A character beyond the Basic Multilingual Plane is two UTF-16 units; neither can stand alone.
    const int count = c >= 0x10000 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      std::string unit;
      AppendUtf8(unit, count == 2 ? kReplacement : c);
      units.push_back(std::move(unit));
    }
  }
  return units;
}

std::optional<std::string> EngineHelper::GetMD5(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

}  // namespace Common::Utils
