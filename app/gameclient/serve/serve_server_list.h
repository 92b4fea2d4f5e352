// The server-list answer of gameclient serve, as the client's launcher decodes it.
#pragma once

#include <string>

namespace gameclient {

// {"update_server": baseUrl, "version": version, "update_servers": [baseUrl]}, enciphered with the
// configured parameter cipher (net/aes.h) and wrapped in one '"' on each side. Throws
// Common::Utils::AESError when the cipher settings are unusable.
std::string ServerListAnswer(const std::string& baseUrl, const std::string& version);

}  // namespace gameclient
