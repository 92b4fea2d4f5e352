// Streaming MD5 (OpenSSL) and CRC-32 (engine/core/crc32) of a file.
#include "app/contentc/file_digest.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/crc32.h"
#include "engine/core/posix_file.h"

namespace contentc {

// Reads the open file once in chunks of 64 KiB and feeds each to both the MD5 and the CRC-32, so
// memory use does not grow with the file. The descriptor's offset is left at the end.
FileDigest DigestFile(int fd) {
  // A descriptor just written to stands past its last byte; without the seek the first read could
  // return 0 and end the loop.
  if (::lseek(fd, 0, SEEK_SET) != 0) throw std::runtime_error("cannot be read back: " + engine::posix::LastError().message());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!md5 || EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("cannot start an MD5");
  FileDigest digest;
  std::uint32_t crc = 0;
  std::vector<std::uint8_t> chunk(1 << 16);
  for (;;) {
    std::error_code ec;
    const std::size_t n = engine::posix::ReadFd(fd, chunk.data(), chunk.size(), ec);
    if (ec) throw std::runtime_error("cannot be read back: " + ec.message());
    if (n == 0) break;
    EVP_DigestUpdate(md5.get(), chunk.data(), n);
    crc = engine::Crc32Update(crc, chunk.data(), n);
    digest.size += n;
  }
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(md5.get(), bytes, &length);
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3f gives '3', then 'f'.
    digest.md5.push_back(kDigits[bytes[i] >> 4]);
    digest.md5.push_back(kDigits[bytes[i] & 15]);
  }
  digest.crc = crc;
  return digest;
}

}  // namespace contentc
