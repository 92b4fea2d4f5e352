// Base64: the standard alphabet with "=" padding (RFC 4648), encode and decode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Utils {

class Base64 {
 public:
  // The padded Base64 text of `data`.
  static std::string Encode(std::span<const uint8_t> data);
  static std::string Encode(std::string_view data);

  // The bytes of padded Base64 text. Spaces, tabs and line breaks are skipped; any other character
  // outside the alphabet, a missing or misplaced "=", or a length that is not a multiple of four
  // (after skipping) gives none.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace Common::Utils
