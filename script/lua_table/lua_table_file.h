// Reading a Lua-table text file: UTF-8, a byte-order mark skipped.
#pragma once

#include <optional>
#include <string>

namespace Common::Utils::luatable {

// The file's text without a leading UTF-8 byte-order mark. nullopt when the path names no regular file
// (nothing is logged) or when the file cannot be read (one error line is logged).
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace Common::Utils::luatable
