// Small zip archives made in memory for tests of the bundle readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace contenttest {

// The archive of `entries` (name, content) in the order given, each stored uncompressed with a
// fixed time stamp: entries of the same lengths give archives of the same size.
std::vector<std::uint8_t> MemoryZip(const std::vector<std::pair<std::string, std::string_view>>& entries);

}  // namespace contenttest
