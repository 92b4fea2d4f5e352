// How the Lua-table writer classifies key and value texts: signed 64-bit integers and booleans.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Common::Utils::luatable {

// The number a text reads as when it is a signed 64-bit decimal integer: optional white space (tab,
// line feed, vertical tab, form feed, carriage return, space) around an optional '+' or '-' and at
// least one digit. Out-of-range numbers and anything else give nothing.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// Whether a text reads "true" or "false" in any letter case, white space around it allowed.
bool IsBoolean(std::string_view text);

}  // namespace Common::Utils::luatable
