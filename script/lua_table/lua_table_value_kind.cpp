// Integer and boolean classification of Lua-table key and value texts.
#include "script/lua_table/lua_table_value_kind.h"

namespace Common::Utils::luatable {

namespace {

// Classifies a text by trimming white space at both ends, then checking what remains character by
// character, with ASCII rules that ignore the locale.
bool IsTrimmedSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsTrimmedSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmedSpace(text.back())) text.remove_suffix(1);
  return text;
}

// lower must already be in lower case, since only text is folded.
bool EqualsIgnoreCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = TrimSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Empty text, white space alone and a lone sign end here.
  if (text.empty()) return std::nullopt;
  // Accumulate as a negative number so that the minimum value fits.
  constexpr std::int64_t kMin = INT64_MIN;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    int digit = c - '0';
    // Stops before value * 10 - digit would pass kMin. The division truncates toward zero: after
    // -922337203685477580 a digit 8 still fits and gives kMin, while 9 moves the bound to
    // -922337203685477579 and is refused.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // 9223372036854775808 without a minus arrives here as kMin, which has no positive counterpart.
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

bool IsBoolean(std::string_view text) {
  text = TrimSpace(text);
  return EqualsIgnoreCase(text, "true") || EqualsIgnoreCase(text, "false");
}

}  // namespace Common::Utils::luatable
