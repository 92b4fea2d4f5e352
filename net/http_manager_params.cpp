// HTTPManager's header table, parameter string, parameter cipher and answer decoding.
#include <rapidjson/document.h>

#include "engine/core/engine.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "net/aes.h"
#include "net/device_facts.h"
#include "net/http_manager.h"
#include "storage/time_helper.h"

namespace Common::Utils {

namespace {

// The device facts and the time zone are read once, when the table is built; a later change shows
// up in requests only after the table is edited, replaced or built again.
StringMap BuildHeaders() {
  const DeviceFacts device = CurrentDeviceFacts();
  StringMap headers;
  headers.Set("User-Agent", "Ravo client");
  headers.Set("content-type", "application/x-www-form-urlencoded");
  headers.Set("Accept-Encoding", "gzip");
  headers.Set("requestindex", "0");
  headers.Set("Udid", "1");
  headers.Set("sig", "sig");
  headers.Set("Appid", device.appBundleIdentifier);
  headers.Set("resv", device.resVersion);
  headers.Set("clientv", device.appVersion);
  headers.Set("Locale", "cn");
  headers.Set("shiqu", TimeHelper::GetSysTimeZone());
  return headers;
}

// An empty optional means that no table is stored for the running engine; both HEADERS() and
// StoreHeaders() decide by that.
std::optional<StringMap>& StoredHeaders() {
  static std::optional<StringMap> headers;
  return headers;
}

// The table is run state: it ends with the engine it was first stored under.
void StoreHeaders(StringMap headers) {
  // This must be read before the assignment, which fills the optional. The first store registers
  // the reset at engine end, and replacing the table later adds no second one. After the reset the
  // next store counts as first again.
  const bool first = !StoredHeaders();
  StoredHeaders() = std::move(headers);
  if (first) engine::Engine::Current().services().AtEnd([] { StoredHeaders().reset(); });
}

}  // namespace

// The reference leads to the stored table itself, so edits through it reach the next request that
// uses HEADERS(). It must not be kept past the engine's end, when the table is destroyed. If
// SetHEADERS() ran first, BuildHeaders() is skipped.
StringMap& HTTPManager::HEADERS() {
  if (!StoredHeaders()) StoreHeaders(BuildHeaders());
  return *StoredHeaders();
}

void HTTPManager::SetHEADERS(StringMap headers) { StoreHeaders(std::move(headers)); }

// The pairs a=1 and b=2 give "a=1&b=2&"; the trailing "&" stays.
std::string HTTPManager::ParamString(const StringMap& params) {
  std::string out;
  for (const auto& entry : params) {
    out += entry.key;
    out += '=';
    out += entry.value;
    out += '&';
  }
  return out;
}

std::string HTTPManager::EncodeParams(const StringMap& _params) {
  std::string cipher = AES::Encrypt(ParamString(_params));
  std::string out;
  // Each "+" grows by two characters, so the spare 16 cover eight of them; more merely make the
  // string reallocate.
  out.reserve(cipher.size() + 16);
  for (char c : cipher) {
    // A bare "+" in form-encoded data is read as a space, which would damage the Base64. Its other
    // characters pass unchanged: "a+b=" becomes "a%2Bb=".
    if (c == '+') {
      out += "%2B";
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> HTTPManager::DecodeResultText(engine::WebRequest& request) {
  if (request.IsHttpError() || request.IsNetworkError()) {
    engine::LogError("{0}", request.error());
    return std::nullopt;
  }
  std::string body = request.text();
  // Without this check the unsigned size() - 2 below would wrap around for a body of zero or one
  // character.
  if (body.size() < 2) {
    engine::LogError("DecodeResult: the answer of {0} is too short to decipher ({1} characters)", request.url(),
                     body.size());
    return std::nullopt;
  }
  std::string plain;
  try {
    // The first and last characters are cut off whatever they are: of a 26-character body, the 24
    // from index 1 are deciphered.
    plain = AES::Decrypt(std::string_view(body).substr(1, body.size() - 2));
  } catch (const AESError& e) {
    engine::LogError("DecodeResult: the answer of {0} does not decipher: {1}", request.url(), e.what());
    return std::nullopt;
  }
  engine::LogInfo("result->{0}", plain);
  // The parsed document serves just to check the text; the caller gets the string, and
  // DecodeResult parses it again into its record.
  rapidjson::Document doc;
  engine::JsonParseError bad;
  if (!engine::ParseJson(plain, doc, &bad)) {
    engine::LogError("DecodeResult: the answer of {0} is not a JSON object: {1}", request.url(), bad.Describe());
    return std::nullopt;
  }
  if (!doc.IsObject()) {
    engine::LogError("DecodeResult: the answer of {0} is not a JSON object", request.url());
    return std::nullopt;
  }
  return plain;
}

}  // namespace Common::Utils
