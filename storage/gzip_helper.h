// GZipHelper: text to gzip bytes and back, and a plain stream-to-stream copy.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Utils {

// What DecompressString throws for data that is not complete gzip.
class GZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GZipHelper {
 public:
  // Copies `src` into `dest` in chunks of up to 4096 bytes until a read gives nothing. Stops early
  // when `dest` fails; the streams' states tell the caller how it went.
  static void CopyTo(std::istream& src, std::ostream& dest);

  // The UTF-8 bytes of `text` as one finished gzip stream (RFC 1952, deflate at the default level).
  static std::vector<uint8_t> CompressString(std::string_view text);

  // The text in gzip bytes. Concatenated gzip members are decompressed one after the other. Throws
  // GZipError for data that is empty, is not gzip, is corrupt (a bad checksum included), ends before its
  // last member does, or has trailing bytes that are not another member. The text is returned as the
  // decompressed bytes are; it is not checked to be valid UTF-8.
  static std::string DecompressString(const std::vector<uint8_t>& data);
};

}  // namespace Common::Utils
