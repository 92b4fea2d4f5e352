// The parameter cipher on OpenSSL's EVP interface.
#include "net/aes.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

#include "base/build_settings.h"
#include "engine/core/engine_services.h"
#include "storage/base64.h"

namespace Common::Utils {

namespace {

// Enciphers and deciphers bytes with AES-CBC, taking the key and vector from the call or, where
// those are empty, from process-wide settings. Every public form ends in Run, which resolves the
// key material, picks the cipher by key length and throws AESError on failure. The text forms add
// Base64 around that. Settings must be in place before a call that leaves out its password or
// vector.
struct CipherSettings {
  std::string passphrase;
  std::string vector;
};

CipherSettings& Settings() {
  static CipherSettings settings;
  return settings;
}

// The settings are read from a run's build settings; they may be set before any engine exists (the
// server tools), so they are dropped at the end of every engine rather than of one.
[[maybe_unused]] const bool kForgottenWithEachEngine =
    (engine::EngineServices::EveryEngineEnd([] { Settings() = {}; }), true);

using Bytes = std::vector<std::uint8_t>;

// The length in bytes, not characters, picks the variant, so a pass phrase with multi-byte UTF-8
// letters counts more than it shows.
const EVP_CIPHER* CipherForKey(size_t key_length) {
  switch (key_length) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw AESError("AES: the key must be 16, 24 or 32 bytes, got " + std::to_string(key_length));
  }
}

// Key and the 16 vector bytes in use: the arguments when given, else the settings.
struct KeyMaterial {
  std::string_view key;
  std::string_view vector;
};

// The result only views the arguments or the stored settings, so neither may change while it is in
// use. Password and vector fall back separately: a call may pass one and take the other from the
// settings.
KeyMaterial Resolve(std::string_view password, std::string_view initialVector) {
  KeyMaterial m{password.empty() ? std::string_view(Settings().passphrase) : password,
                initialVector.empty() ? std::string_view(Settings().vector) : initialVector};
  // Integer division accepts a range: 16 / 4 and 19 / 4 both give 4, while 15 gives 3 and 20 gives
  // 5.
  if (m.vector.size() / 4 != 4) {
    throw AESError("AES: the vector must be 16 to 19 bytes, got " + std::to_string(m.vector.size()));
  }
  // CBC takes a vector of exactly one block, so a 19-byte vector loses its last 3 bytes.
  m.vector = m.vector.substr(0, 16);
  return m;
}

Bytes Run(bool encrypt, const std::uint8_t* data, size_t size, std::string_view password,
          std::string_view initialVector) {
  KeyMaterial m = Resolve(password, initialVector);
  const EVP_CIPHER* cipher = CipherForKey(m.key.size());
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) throw AESError("AES: out of memory");
  auto key = reinterpret_cast<const unsigned char*>(m.key.data());
  auto iv = reinterpret_cast<const unsigned char*>(m.vector.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1) {
    throw AESError("AES: the cipher does not start");
  }
  // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes of plain text become 32.
  Bytes out(size + 16);
  int written = 0, last = 0;
  // Update writes the blocks it can finish and Final appends the last one behind them, so the
  // order matters. Enciphering 20 bytes writes 16, then 16 more. When deciphering, Final also
  // checks the padding, and a wrong key usually shows up there.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    throw AESError(encrypt ? "AES: enciphering failed" : "AES: the cipher text does not decipher (bad padding)");
  }
  // Cuts the spare room: for those 20 bytes the buffer shrinks from 36 to 32.
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

Bytes AES::EncryptToBytes(const Bytes& plainBytes, std::string_view password, std::string_view,
                          std::string_view initialVector) {
  return Run(true, plainBytes.data(), plainBytes.size(), password, initialVector);
}

Bytes AES::EncryptToBytes(std::string_view plainText, std::string_view password, std::string_view,
                          std::string_view initialVector) {
  return Run(true, reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size(), password,
             initialVector);
}

std::string AES::Encrypt(std::string_view plainText, std::string_view password, std::string_view salt,
                         std::string_view initialVector) {
  return Base64::Encode(EncryptToBytes(plainText, password, salt, initialVector));
}

// Trailing NUL bytes stay in this form; only the Base64 form strips them.
std::string AES::Decrypt(const Bytes& cipherBytes, std::string_view password, std::string_view,
                         std::string_view initialVector) {
  Bytes plain = Run(false, cipherBytes.data(), cipherBytes.size(), password, initialVector);
  return std::string(plain.begin(), plain.end());
}

std::string AES::Decrypt(std::string_view cipherText, std::string_view password, std::string_view salt,
                         std::string_view initialVector) {
  std::string text(cipherText);
  for (char& c : text) {
    if (c == ' ') c = '+';
  }
  auto bytes = Base64::Decode(text);
  if (!bytes) throw AESError("AES: the cipher text is not Base64");
  std::string plain = Decrypt(*bytes, password, salt, initialVector);
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  return plain;
}

void AES::SetCipherSettings(std::string passphrase, std::string initVector) {
  Settings() = CipherSettings{std::move(passphrase), std::move(initVector)};
}

void AES::ConfigureFrom(const Game::BuildSettings& settings) {
  // A variable that is set but empty still wins over the build setting, which leaves that half of
  // the settings empty and IsConfigured false.
  const char* passphrase = std::getenv("GAMECLIENT_CIPHER_PASSPHRASE");
  const char* vector = std::getenv("GAMECLIENT_CIPHER_VECTOR");
  SetCipherSettings(passphrase ? passphrase : settings.cipher_passphrase, vector ? vector : settings.cipher_vector);
}

// Tests presence, not length: a 10-byte pass phrase passes here, and Run throws when it is used.
bool AES::IsConfigured() { return !Settings().passphrase.empty() && !Settings().vector.empty(); }

}  // namespace Common::Utils
