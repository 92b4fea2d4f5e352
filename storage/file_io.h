// Whole-file reads, writes, copies and atomic replacement on POSIX calls; failures come back as error codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

namespace Common::Utils::FileIo {

// Every function here reports failure by the failing call's error code (empty on success); none of
// them throws a file-system error or logs. Only running out of memory can still throw.

// Adds the owner's read and write permission bits to the file `path` names (following links) when
// one is missing. Best effort: a file that cannot be changed keeps its bits.
void AddOwnerReadWrite(const std::filesystem::path& path) noexcept;

// Creates the folder part of `file` with all missing parents; nothing to do for a bare name or a
// folder that is already there.
[[nodiscard]] std::error_code CreateParentFolders(const std::filesystem::path& file);

// The whole content of the file at `path` into `data` (left empty on failure).
[[nodiscard]] std::error_code ReadAll(const std::filesystem::path& path, std::vector<uint8_t>& data);

// Creates or truncates the file at `path` and writes `data` to it. A failure part-way leaves what was
// written so far.
[[nodiscard]] std::error_code WriteAll(const std::filesystem::path& path, std::span<const uint8_t> data);

// A fresh name in the folder of `target`: "<target>.<pid>-<counter>.tmp" (engine::TempPathBeside).
std::filesystem::path TempPathBeside(const std::filesystem::path& target);

// Writes `data` to a temporary file beside `target`, flushes it to disk, renames it over `target` and
// flushes the folder. Readers see the old content or the new one, never a mix; a crash never leaves a
// partial `target`. On failure the temporary file is removed and `target` is untouched. Like every
// replacement here it first deletes the temporary files of `target` that a killed process left.
[[nodiscard]] std::error_code ReplaceAtomically(const std::filesystem::path& target, std::span<const uint8_t> data);

// Copies the file `from` to a temporary file beside `to` (keeping the source's permission bits), then
// renames it over `to`. `to` holds either its old content or a complete copy, whatever fails; the
// temporary file is removed on failure. With `durable` the copy is flushed to disk before the rename.
[[nodiscard]] std::error_code CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                            bool durable);

// Moves `from` to `to`, replacing `to` atomically. Across file systems (where rename(2) cannot work)
// the file is copied beside `to`, flushed, renamed over it, and then `from` is unlinked; a failure
// before the last step leaves `to` as it was.
[[nodiscard]] std::error_code MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace Common::Utils::FileIo
