// File-name patterns of the folder operations: "*" matches any run of characters, "?" any one.
#pragma once

#include <string_view>

namespace Common::Utils {

// True when the whole of `name` matches `pattern`. "*" stands for any run of characters (also none),
// "?" for exactly one character (one UTF-8 sequence); every other character matches itself, case
// sensitively.
bool MatchNamePattern(std::string_view name, std::string_view pattern);

}  // namespace Common::Utils
