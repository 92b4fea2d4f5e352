// EngineHelper.GetColor: HTML colour strings and the engine's colour names.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "presentation/engine_helper.h"

namespace Common::Utils {
namespace {

// Turns a colour string into four float channels by way of one packed 0xRRGGBBAA value. GetColor
// tries the hex form first, then the name table, and falls back to opaque white. Both parsers
// report failure with an empty optional, not with a special number, because every 32-bit value,
// zero included, is a valid colour.
struct NamedColour {
  std::string_view name;
  std::uint32_t rgba;
};

// The names the engine's colour parser knows, as 0xRRGGBBAA.
constexpr std::array<NamedColour, 22> kNamedColours = {{
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},     {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff},   {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},   {"white", 0xffffffff},    {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"black", 0x000000ff},     {"orange", 0xffa500ff},   {"brown", 0xa52a2aff},   {"maroon", 0x800000ff},
    {"green", 0x008000ff},     {"olive", 0x808000ff},    {"navy", 0x000080ff},    {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},      {"magenta", 0xff00ffff},
}};

// Does not limit the length: with more than eight digits the leading ones are shifted out, and no
// digits give 0. ParseHex rejects both cases by its check on the digit count.
std::optional<std::uint32_t> HexDigits(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    // Earlier digits move up four bits for each new one: F80 grows as 0xf, 0xf8, 0xf80.
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" as 0xRRGGBBAA.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  std::string_view digits = text.substr(1);
  std::optional<std::uint32_t> value = HexDigits(digits);
  if (!value) return std::nullopt;
  switch (digits.size()) {
    case 3:
    case 4: {
      // Each digit stands for itself twice: #F80 is #FF8800.
      std::uint32_t wide = 0;
      // Goes from the leading digit down, so the channel order is kept. For F80 the shifts are 8,
      // 4 and 0, and wide becomes 0xff, 0xff88, 0xff8800; the return then appends alpha 0xff.
      for (int shift = static_cast<int>(digits.size() - 1) * 4; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (*value >> shift) & 0xf;
        wide = wide << 8 | digit * 0x11;
      }
      return digits.size() == 3 ? wide << 8 | 0xff : wide;
    }
    case 6:
      return *value << 8 | 0xff;
    case 8:
      return *value;
    default:
      return std::nullopt;
  }
}

// The whole string must match a name once lower-cased; surrounding spaces are not trimmed.
std::optional<std::uint32_t> ParseName(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const NamedColour& named : kNamedColours) {
    if (named.name == lower) return named.rgba;
  }
  return std::nullopt;
}

}  // namespace

engine::Color EngineHelper::GetColor(const std::string& html) {
  std::optional<std::uint32_t> rgba = ParseHex(html);
  if (!rgba) rgba = ParseName(html);
  if (!rgba) return {1, 1, 1, 1};
  // Takes one byte and scales 0..255 to 0..1: orange, 0xffa500ff, has green 0xa5, which is 165 /
  // 255, about 0.647.
  auto channel = [&](int shift) { return static_cast<float>((*rgba >> shift) & 0xff) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace Common::Utils
