// The hashes a catalog gives a bundle, taken from the open file in pieces.
#pragma once

#include <cstdint>
#include <string>

namespace contentc {

struct FileDigest {
  std::uint64_t size = 0;
  std::string md5;         // 32 lower-case hex digits
  std::uint32_t crc = 0;   // CRC-32
};

// Size, MD5 and CRC-32 of everything in the open file `fd` (read from its start). Throws
// std::runtime_error with the reason when it cannot be read.
FileDigest DigestFile(int fd);

}  // namespace contentc
