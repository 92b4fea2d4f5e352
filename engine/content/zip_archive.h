// Read access to a zip archive held in memory (libzip): the container format of content bundles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

class ZipArchive {
 public:
  // Entries larger than this are refused when read (a defence against archives that claim more
  // than any bundle holds).
  static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;

  // What Open checks: Consistency also compares every entry's local header with the central
  // directory (a scan of the whole archive); Directory reads the central directory only, for bytes
  // whose whole-file checksum was verified already. Entries are checked against their own CRC-32
  // when read either way.
  enum class OpenCheck { Consistency, Directory };

  // Opens the archive in `bytes` (kept by the archive); invalid_data with libzip's reason when it
  // is not a consistent zip archive.
  static Result<std::unique_ptr<ZipArchive>> Open(std::vector<std::uint8_t> bytes,
                                                  OpenCheck check = OpenCheck::Consistency);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Entry names in archive order (directories included, ending in "/").
  const std::vector<std::string>& names() const { return names_; }
  bool Contains(const std::string& name) const;
  // The entry's bytes, checked against its stored CRC-32; not_found when it is absent, invalid_data
  // when it is too large or damaged.
  Result<std::vector<std::uint8_t>> Read(const std::string& name) const;

 private:
  ZipArchive() = default;

  std::vector<std::uint8_t> bytes_;
  void* zip_ = nullptr;  // zip_t*
  std::vector<std::string> names_;
};

}  // namespace engine
