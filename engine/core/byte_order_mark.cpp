// Dropping a leading UTF-8 byte-order mark.
#include "engine/core/byte_order_mark.h"

namespace engine {

// Cuts off one leading mark, if present, and copies the rest; the byte overload views its span as
// characters and delegates here.
std::string TextWithoutByteOrderMark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

std::string TextWithoutByteOrderMark(std::span<const std::uint8_t> bytes) {
  return TextWithoutByteOrderMark(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
