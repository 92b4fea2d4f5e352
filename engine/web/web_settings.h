// Process-wide settings of web requests: the certificate authority that TLS peers are checked against.
#pragma once

#include <string>

namespace engine {

// Read by every request when it is sent; set them on the main thread before sending.
//
// TLS peer and host verification are always on and cannot be switched off. The CA file decides which
// authorities are trusted: empty (the default) means the system's bundle; a path names a PEM file
// whose certificates replace it (tests and local development servers use their own authority).
class WebSettings {
 public:
  static void SetCaFile(std::string path);
  static const std::string& CaFile();
};

}  // namespace engine
