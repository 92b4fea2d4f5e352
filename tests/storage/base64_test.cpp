// Base64: the standard test vectors, binary round trips and the texts decoding refuses.
#include <gtest/gtest.h>

#include "storage/base64.h"

using Common::Utils::Base64;

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  struct Case { const char* plain; const char* encoded; };
  // Lengths 0 to 6 pass twice through each remainder of division by three: one byte left over
  // gives "==", two give "=", none gives no padding.
  const Case cases[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
    const std::string plain = c.plain;
    EXPECT_EQ(Base64::Decode(c.encoded), std::vector<uint8_t>(plain.begin(), plain.end())) << c.encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
  // 254, 255 and 256 leave remainders 2, 0 and 1 when divided by three, so long input meets each
  // padding form. Only the full 256 bytes hold every value.
  for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << length;
  }
  // The bits split into 62, 63 and 60, which are '+', '/' and '8', so both symbols of the standard
  // alphabet appear.
  EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, SkipsWhitespaceAndRefusesMalformedText) {
  EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy \t"), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
  // The list includes missing or surplus padding, data after padding, and '-' and '_' from the URL
  // variant of the alphabet.
  for (const char* bad : {"Zm9", "Zm9vY", "Zm=v", "Z===", "====", "Zg==Zg==", "Zg=", "Zm9v!", "Zm-_", "Zg==="}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}
