// CRC-32 of bytes and files (engine/core/crc32); MD5 on OpenSSL.
#include "engine/content/integrity.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/crc32.h"

namespace engine {

// Computes and compares checksums of bytes in memory and of files. Both CRC functions start
// Crc32Update at 0, and the file version feeds each result into the next call, so a file need not
// fit in memory. CheckBundleCrc builds its message from the hex form.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  return Crc32Update(0, bytes.data(), bytes.size());
}

std::string Crc32Hex(std::uint32_t crc) {
  char text[9];
  // Padding keeps leading zeros: 0x1a2b gives 00001a2b, and the ninth char holds the terminator.
  std::snprintf(text, sizeof text, "%08x", crc);
  return text;
}

Status CheckBundleCrc(std::span<const std::uint8_t> bytes, std::uint32_t expected, const std::string& name) {
  if (expected == 0) return Status();
  const std::uint32_t actual = Crc32(bytes);
  if (actual == expected) return Status();
  return Status(StatusCode::integrity_mismatch,
                "CRC mismatch for bundle " + name + ": expected " + Crc32Hex(expected) + ", got " + Crc32Hex(actual));
}

std::optional<std::uint32_t> Crc32OfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::uint32_t crc = 0;
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize got = in.gcount();
    // A short last read sets failbit but still delivers bytes: 70000 bytes arrive as 65536, then
    // 4464.
    if (got > 0) crc = Crc32Update(crc, reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got));
  }
  if (in.bad()) return std::nullopt;
  return crc;
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: 0xa7 gives a, then 7.
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 15]);
  }
  return text;
}

}  // namespace engine
