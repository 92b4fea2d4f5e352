// The parameter cipher against a published AES vector and the openssl command.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/aes.h"
#include "storage/base64.h"
#include "tests/support/process.h"

using Common::Utils::AES;
using Common::Utils::AESError;

namespace {

// Checks the cipher against a known block, against the openssl command and against its own
// inverse, then checks that unusable input raises AESError. The fixture installs the passphrase
// and vector below before each test; calls given just a text work with them, while others pass a
// key or vector of their own.
const std::string kPassphrase = "demo-passphrase-0123456789abcdef";  // 32 bytes: AES-256
const std::string kVector = "demo-vector-12345";                     // 17 bytes: the first 16 are used

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char would give an index outside the digit table.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class AESTest : public ::testing::Test {
 protected:
  AESTest() { AES::SetCipherSettings(kPassphrase, kVector); }
};

}  // namespace

TEST_F(AESTest, MatchesTheAes256ReferenceBlock) {
  std::string key, plain;
  for (int i = 0; i < 32; ++i) key += static_cast<char>(i);
  for (int i = 0; i < 16; ++i) plain += static_cast<char>(i * 0x11);
  std::vector<std::uint8_t> cipher = AES::EncryptToBytes(plain, key, "", std::string(16, '\0'));
  ASSERT_EQ(cipher.size(), 32u);  // the block plus a whole padding block
  // Only the first 16 bytes are the reference block; the other 16 are padding.
  EXPECT_EQ(Hex(std::string(cipher.begin(), cipher.begin() + 16)), "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_EQ(AES::Decrypt(cipher, key, "", std::string(16, '\0')), plain);
}

TEST_F(AESTest, AgreesWithTheOpensslCommand) {
  const std::string texts[] = {"", "a=1&b=2&", "platform=uqa&locale=en_dev&device=desktop&", "\xE4\xB8\xAD\xE6\x96\x87"};
  for (const std::string& text : texts) {
    // The quotes keep the shell from acting on '&', so a text here must not contain a single
    // quote. printf adds no newline, which would otherwise be enciphered too.
    std::string command = "printf '%s' '" + text + "' | openssl enc -aes-256-cbc -K " + Hex(kPassphrase) + " -iv " +
                          Hex(kVector.substr(0, 16)) + " -base64 -A";
    auto reference = testsupport::RunCommand(command);
    ASSERT_EQ(reference.exit_code, 0) << reference.err;
    EXPECT_EQ(AES::Encrypt(text), reference.out) << text;
    EXPECT_EQ(AES::Decrypt(reference.out), text);
  }
}

TEST_F(AESTest, EmptyTextIsOnePaddingBlock) {
  std::string cipher = AES::Encrypt("");
  // 16 bytes of padding make 24 base64 characters, four for each started group of three.
  EXPECT_EQ(cipher.size(), 24u);
  EXPECT_EQ(AES::Decrypt(cipher), "");
}

TEST_F(AESTest, DecryptReadsSpacesAsPlusAndTrimsTrailingNuls) {
  std::string plain, cipher;
  // Whether a '+' occurs depends on the cipher bytes, so texts are tried until one yields it.
  for (int i = 0; i < 500 && cipher.find('+') == std::string::npos; ++i) {
    plain = "{\"n\":" + std::to_string(i) + "}";
    cipher = AES::Encrypt(plain);
  }
  ASSERT_NE(cipher.find('+'), std::string::npos);
  std::replace(cipher.begin(), cipher.end(), '+', ' ');  // what URL decoding does to it
  EXPECT_EQ(AES::Decrypt(cipher), plain);
  // NULs at the end of a plain text are therefore lost in a round trip.
  EXPECT_EQ(AES::Decrypt(AES::Encrypt(std::string("x\0\0", 3))), "x");
}

TEST_F(AESTest, BadKeysVectorsAndCipherTextsRaise) {
  EXPECT_THROW(AES::Encrypt("x", "short"), AESError);
  EXPECT_THROW(AES::Encrypt("x", "", "", "fifteen-bytes!!"), AESError);
  EXPECT_THROW(AES::Encrypt("x", "", "", std::string(20, 'v')), AESError);
  // 19 bytes is the longest vector accepted: 15 is too short and 20 too long.
  EXPECT_NO_THROW(AES::Encrypt("x", "", "", std::string(19, 'v')));
  EXPECT_THROW(AES::Decrypt(std::string("not base64!")), AESError);
  // Valid base64 and exactly one block, so it is the padding found after deciphering that must be
  // rejected.
  EXPECT_THROW(AES::Decrypt(Common::Utils::Base64::Encode(std::string_view("0123456789abcdef"))), AESError);
  try {
    AES::Decrypt(std::string("@@@@"));
  } catch (const AESError& e) {
    // The error text must not reveal the passphrase.
    EXPECT_EQ(std::string(e.what()).find(kPassphrase), std::string::npos);
  }
}
