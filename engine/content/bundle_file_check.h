// Reading a bundle file with its CRC-32 check, each version of a file checked once per process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// What tells one version of a file from another: a replaced file has another device or inode, a
// rewritten one another size or modification time.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  // The identity of the file at `path` (links followed); none when it cannot be stat'ed.
  static std::optional<FileIdentity> Of(const std::filesystem::path& path);
  bool operator==(const FileIdentity&) const = default;
};

// The bytes of the bundle file at `path` (ReadContentFile's failures), checked against `crc` as
// CheckBundleCrc checks them. A file that passed is remembered by its identity while this process
// runs, and opening it again unchanged skips the check; a file that failed is checked again every
// time. A file modified within the last seconds is not remembered: a rewrite within a file system's
// time-stamp granularity could keep its identity.
Result<std::vector<std::uint8_t>> ReadCheckedBundleFile(const std::filesystem::path& path, std::uint32_t crc, const std::string& name);

}  // namespace engine
