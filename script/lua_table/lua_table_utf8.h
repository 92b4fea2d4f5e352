// Well-formed UTF-8, as the JSON form of Lua-table trees needs it: texts are bytes, JSON is Unicode.
#pragma once

#include <cstddef>
#include <string_view>

namespace Common::Utils::luatable {

// The length of the longest start of text that is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF): text.size() when all of it is.
std::size_t WellFormedUtf8Prefix(std::string_view text);

}  // namespace Common::Utils::luatable
