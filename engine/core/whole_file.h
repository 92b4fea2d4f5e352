// Reading a whole file into memory: the one reader every layer uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// The whole content of the file at `path` into `bytes` (left empty on failure); the failing call's
// error code, empty on success. Never throws a file-system error. For the storage layer, whose
// callers report system error codes.
[[nodiscard]] std::error_code ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// The file's bytes, or why not: not_found, storage_full or io_error with the system's wording of
// the error as the reason.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
// The file's bytes as text (as they are: no byte-order mark is dropped), or why it cannot be read.
Result<std::string> ReadWholeText(const std::filesystem::path& path);

}  // namespace engine
