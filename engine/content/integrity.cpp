// CRC-32 of bytes and files on zlib; MD5 on OpenSSL.
#include "engine/content/integrity.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace engine {

namespace {
uLong Update(uLong crc, const std::uint8_t* data, std::size_t size) {
  // zlib takes 32-bit lengths: feed large inputs in pieces.
  while (size > 0) {
    uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, data, piece);
    data += piece;
    size -= piece;
  }
  return crc;
}
}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(Update(crc32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

std::string Crc32Hex(std::uint32_t crc) {
  char text[9];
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
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize got = in.gcount();
    if (got > 0) crc = Update(crc, reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got));
  }
  if (in.bad()) return std::nullopt;
  return static_cast<std::uint32_t>(crc);
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 15]);
  }
  return text;
}

}  // namespace engine
