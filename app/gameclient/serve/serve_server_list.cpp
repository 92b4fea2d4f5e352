// Building and enciphering the server-list answer.
#include "app/gameclient/serve/serve_server_list.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "net/aes.h"

namespace gameclient {

// Rapidjson's writer escapes both strings, and their explicit sizes let them pass without a scan
// for a terminator. The finished JSON text is enciphered whole, in a single call.
std::string ServerListAnswer(const std::string& baseUrl, const std::string& version) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
  json.StartObject();
  json.Key("update_server");
  json.String(baseUrl.data(), static_cast<rapidjson::SizeType>(baseUrl.size()));
  json.Key("version");
  json.String(version.data(), static_cast<rapidjson::SizeType>(version.size()));
  json.Key("update_servers");
  json.StartArray();
  json.String(baseUrl.data(), static_cast<rapidjson::SizeType>(baseUrl.size()));
  json.EndArray();
  json.EndObject();
  // The quotes are added after enciphering, so they stay outside the ciphertext.
  return '"' + Common::Utils::AES::Encrypt(std::string_view(buffer.GetString(), buffer.GetSize())) + '"';
}

}  // namespace gameclient
