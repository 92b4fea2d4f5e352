// Text files may begin with a UTF-8 byte-order mark; readers of text drop it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The bytes as text, a leading UTF-8 byte-order mark (EF BB BF) dropped.
std::string TextWithoutByteOrderMark(std::span<const std::uint8_t> bytes);

// The same for bytes already held as a string.
std::string TextWithoutByteOrderMark(std::string_view text);

}  // namespace engine
