// Writing zip archives that depend on nothing but their entries (libzip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentc {

struct ZipEntry {
  std::string name;
  std::vector<std::uint8_t> data;
};

// The archive of `entries`, in the order given, deflated at the highest level, every entry stamped
// 1980-01-01 00:00 with Unix permissions 0644: the same entries always give the same bytes. Throws
// std::runtime_error with libzip's reason on failure.
std::vector<std::uint8_t> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace contentc
