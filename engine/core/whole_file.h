// Reading a whole file into memory: the one reader every layer uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// The whole content of the file at `path` into `bytes` (left empty on failure); the failing call's
// error code, empty on success. Never throws a file-system error.
[[nodiscard]] std::error_code ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// The same for callers that only need to know whether it worked.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
// The file's bytes as text (as they are: no byte-order mark is dropped); none when it cannot be read.
std::optional<std::string> ReadWholeText(const std::filesystem::path& path);

}  // namespace engine
