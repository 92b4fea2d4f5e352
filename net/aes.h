// AES: the parameter cipher shared with the game's servers — AES in CBC mode with PKCS#7 padding,
// keyed by the raw bytes of a pass phrase, no key derivation, Base64 on the outside.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Game {
struct BuildSettings;
}

namespace Common::Utils {

// Raised for a key of the wrong length (not 16, 24 or 32 bytes), a vector that is not 16 to 19
// bytes, cipher text that is not Base64 or not a whole number of blocks, or bad padding. The
// message never contains key material.
class AESError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AES {
 public:
  // The optional password, salt and vector arguments override the configured settings when not
  // empty; the salt takes part in no computation.
  static std::string Encrypt(std::string_view plainText, std::string_view password = {}, std::string_view salt = {},
                             std::string_view initialVector = {});
  static std::vector<std::uint8_t> EncryptToBytes(std::string_view plainText, std::string_view password = {},
                                                  std::string_view salt = {}, std::string_view initialVector = {});
  static std::vector<std::uint8_t> EncryptToBytes(const std::vector<std::uint8_t>& plainBytes,
                                                  std::string_view password = {}, std::string_view salt = {},
                                                  std::string_view initialVector = {});
  // Base64 cipher text: spaces are read as "+" (URL decoding turns "+" into spaces), trailing NUL
  // characters are removed from the plain text.
  static std::string Decrypt(std::string_view cipherText, std::string_view password = {}, std::string_view salt = {},
                             std::string_view initialVector = {});
  static std::string Decrypt(const std::vector<std::uint8_t>& cipherBytes, std::string_view password = {},
                             std::string_view salt = {}, std::string_view initialVector = {});

  // Sets the pass phrase and vector in use, until an engine ends (the next run configures its own).
  static void SetCipherSettings(std::string passphrase, std::string initVector);
  // The package's build settings, each overridden by the environment variable
  // GAMECLIENT_CIPHER_PASSPHRASE / GAMECLIENT_CIPHER_VECTOR when that is set.
  static void ConfigureFrom(const Game::BuildSettings& settings);
  static bool IsConfigured();
};

}  // namespace Common::Utils
