// Settings of web requests: the certificate authority that TLS peers are checked against, and the
// time limits every request gets. They belong to the current engine and end with it.
#pragma once

#include <string>

#include "engine/core/engine_services.h"

namespace engine {

// Read by every request when it is sent; set them on the main thread before sending. Setting needs
// a current engine (std::logic_error otherwise); reading without one gives the defaults.
//
// TLS peer and host verification are always on and cannot be switched off. The CA file decides which
// authorities are trusted: empty (the default) means the system's bundle; a path names a PEM file
// whose certificates replace it (tests and local development servers use their own authority).
class WebSettings {
 public:
  static void SetCaFile(std::string path);
  static const std::string& CaFile();

  // Seconds a request may take to connect, TLS handshake included (default 15). A dead or silent
  // listener fails after this instead of waiting for the system's own limit.
  static void SetConnectTimeout(int seconds);
  static int ConnectTimeout();
  // Seconds without a single byte moving, at any point after the connection (waiting for the answer
  // or mid-body), after which a request fails (default 30). A slow but moving transfer never hits it.
  // A request may ask for a shorter limit of its own (WebRequest::SetStallTimeout), never a longer one.
  static void SetStallTimeout(int seconds);
  static int StallTimeout();

  static constexpr int kDefaultConnectTimeout = 15;
  static constexpr int kDefaultStallTimeout = 30;

  // The engine's service holding the values (use the static functions above).
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;

 private:
  // The current engine's settings, or the defaults when no engine runs.
  static const WebSettings& Read();
  static WebSettings& Write();

  std::string ca_file_;
  int connect_timeout_ = kDefaultConnectTimeout;
  int stall_timeout_ = kDefaultStallTimeout;
};

}  // namespace engine
