// CRC-32 against zlib's: every short length at every alignment (the folding and its tails), a large
// buffer, and the same bytes fed in uneven pieces.
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/crc32.h"

namespace enginetest {
namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::uint32_t Zlib(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(::crc32(crc, data, static_cast<uInt>(size)));
}

TEST(Crc32, EveryLengthAndAlignmentMatchesZlib) {
  const std::vector<std::uint8_t> bytes = RandomBytes(1024);
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t size = 0; size + offset <= 600; ++size) {
      ASSERT_EQ(engine::Crc32Update(0, bytes.data() + offset, size), Zlib(0, bytes.data() + offset, size))
          << size << " bytes at offset " << offset;
    }
  }
  // From a running value other than 0.
  EXPECT_EQ(engine::Crc32Update(0xdeadbeef, bytes.data(), 1000), Zlib(0xdeadbeef, bytes.data(), 1000));
}

TEST(Crc32, UnevenPiecesOfALargeBufferGiveTheWholesCrc) {
  const std::vector<std::uint8_t> bytes = RandomBytes(3 << 20);
  const std::uint32_t whole = Zlib(0, bytes.data(), bytes.size());
  EXPECT_EQ(engine::Crc32Update(0, bytes.data(), bytes.size()), whole);
  std::mt19937 random(11);
  std::uint32_t crc = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = std::min<std::size_t>(bytes.size() - at, random() % 70000);
    crc = engine::Crc32Update(crc, bytes.data() + at, piece);
    at += piece;
  }
  EXPECT_EQ(crc, whole);
}

}  // namespace
}  // namespace enginetest
