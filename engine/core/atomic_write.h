// Replacing a file through a temporary one beside it, so that a crash never leaves it half written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <system_error>

namespace engine {

// Fills a new temporary file beside `target` (TempPathBeside, created with `mode`) through
// `fill(fd)`, closes it and renames it over `target`; with `durable` the file is flushed to disk before
// the rename and the folder after it. It first deletes the temporary files of `target` that a killed
// process left. On failure the temporary file is removed, `target` is untouched and the failing call's
// error code comes back; `failed_file`, when given, then names the file the failure concerns (the
// temporary file when it could not be created, else `target`).
[[nodiscard]] std::error_code ReplaceFileThroughTemp(const std::filesystem::path& target, mode_t mode, bool durable,
                                                     const std::function<std::error_code(int fd)>& fill,
                                                     std::filesystem::path* failed_file = nullptr);

// `data` as the new content of `target`, durably: readers see the old content or the new one, never a
// mix, and the new one survives a crash once this returns success.
[[nodiscard]] std::error_code ReplaceFileAtomically(const std::filesystem::path& target,
                                                    std::span<const std::uint8_t> data,
                                                    std::filesystem::path* failed_file = nullptr);

}  // namespace engine
