// GZipHelper: round trips, the gzip format on the wire, and the data decompression refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "storage/gzip_helper.h"

using Common::Utils::GZipError;
using Common::Utils::GZipHelper;

namespace {

// Tests compression and decompression against each other and against the gzip format itself. Valid
// output is taken from CompressString and then joined, cut or altered to make the input for the
// decompression tests; Concat appends one run of bytes to another for this. Accepted input must
// give back the exact text, and anything incomplete or damaged must throw. The stream copy is
// checked separately at several sizes.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GZipHelper, RoundTripsAnyText) {
  std::string noisy;
  // Takes the top byte of a 32-bit generator whose multiplication wraps around. The bytes look
  // random, so they barely compress, yet are the same on every run.
  for (uint32_t i = 0, x = 12345; i < 300000; ++i) noisy += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  // The length 10 keeps the zero byte inside the text, and the five million equal characters make
  // the output far larger than the compressed input.
  const std::string texts[] = {
      "", "a", "héllo 世界 🎮", std::string("nul\0inside", 10), std::string(5'000'000, 'z'), noisy,
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(GZipHelper::DecompressString(GZipHelper::CompressString(text)), text) << text.size();
  }
}

TEST(GZipHelper, CompressesToOneGzipMember) {
  const std::vector<uint8_t> gz = GZipHelper::CompressString("hello hello hello hello");
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ(gz[0], 0x1F);
  EXPECT_EQ(gz[1], 0x8B);
  EXPECT_EQ(gz[2], 8);  // deflate
  // The trailer ends with the input size modulo 2^32, little-endian.
  EXPECT_EQ(gz[gz.size() - 4], 23);
  // The text has 4 * 5 letters and 3 spaces, 23 bytes in all, so the size fits in its lowest byte
  // and the next one is 0.
  EXPECT_EQ(gz[gz.size() - 3], 0);
  EXPECT_LT(GZipHelper::CompressString(std::string(100000, 'a')).size(), 1000u);
}

TEST(GZipHelper, DecompressesConcatenatedMembers) {
  const auto both = Concat(GZipHelper::CompressString("first,"), GZipHelper::CompressString("second"));
  // A decoder that stopped at the end of the first member would return "first," alone.
  EXPECT_EQ(GZipHelper::DecompressString(both), "first,second");
}

TEST(GZipHelper, RefusesDataThatIsNotCompleteGzip) {
  const std::vector<uint8_t> good = GZipHelper::CompressString(std::string(20000, 'q') + "end");
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'},
      {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01},  // zlib, not gzip
      Concat(good, {'x', 'y', 'z'}),                     // trailing bytes that are no member
  };
  // The cuts fall inside the header (1 and 5), right behind it (10), half way, before the whole
  // trailer (-8) and before its last byte (-1).
  for (size_t cut : {size_t{1}, size_t{5}, size_t{10}, good.size() / 2, good.size() - 8, good.size() - 1}) {
    bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));  // truncated
  }
  ASSERT_GT(good.size(), 18u);  // a gzip member: 10-byte header, data, 8-byte trailer
  std::vector<uint8_t> corrupt = good;
  // The trailer is four checksum bytes and four size bytes, so the sixth byte from the end belongs
  // to the checksum. Flipping its bits always changes it.
  corrupt.at(corrupt.size() - 6) ^= 0xFF;  // checksum
  bad.push_back(corrupt);
  for (const auto& data : bad) {
    EXPECT_THROW(GZipHelper::DecompressString(data), GZipError) << data.size();
  }
}

TEST(GZipHelper, TruncationIsNamedInTheMessage) {
  std::vector<uint8_t> gz = GZipHelper::CompressString("some text");
  // Leaves the compressed data whole and the trailer two bytes short.
  gz.resize(gz.size() - 2);
  try {
    GZipHelper::DecompressString(gz);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "gzip data is truncated");
  }
}

TEST(GZipHelper, CopyToCopiesTheWholeStream) {
  for (size_t size : {size_t{0}, size_t{4096}, size_t{10001}}) {
    std::string data(size, '\0');
    // The cast keeps the low eight bits of i * 7, which run through all 256 values, zero included.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7);
    std::istringstream src(data);
    std::ostringstream dest;
    GZipHelper::CopyTo(src, dest);
    EXPECT_EQ(dest.str(), data) << size;
  }
}

}  // namespace
