// Writing zip archives that depend on nothing but their entries (libzip), straight into a file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

struct ZipEntry {
  std::string name;
  std::filesystem::path file;  // the content, read when the archive is written
};

// Writes the archive of `entries` to the open file `fd` (read-write, from its start), in the order
// given, deflated at the highest level, every entry stamped 1980-01-01 00:00 with Unix permissions
// 0644: the same entries always give the same bytes. Each entry's file is read and compressed in
// turn, so only a piece of one is in memory at a time. Throws std::runtime_error with libzip's
// reason on failure.
void WriteZip(const std::vector<ZipEntry>& entries, int fd);

}  // namespace contentc
