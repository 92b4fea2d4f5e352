// Process-wide settings of web requests.
#include "engine/web/web_settings.h"

#include <utility>

namespace engine {

namespace {
std::string& CaFileSetting() {
  static std::string path;
  return path;
}
int connect_timeout = WebSettings::kDefaultConnectTimeout;
int stall_timeout = WebSettings::kDefaultStallTimeout;
}  // namespace

void WebSettings::SetCaFile(std::string path) { CaFileSetting() = std::move(path); }

const std::string& WebSettings::CaFile() { return CaFileSetting(); }

void WebSettings::SetConnectTimeout(int seconds) { connect_timeout = seconds > 0 ? seconds : kDefaultConnectTimeout; }
int WebSettings::ConnectTimeout() { return connect_timeout; }

void WebSettings::SetStallTimeout(int seconds) { stall_timeout = seconds > 0 ? seconds : kDefaultStallTimeout; }
int WebSettings::StallTimeout() { return stall_timeout; }

}  // namespace engine
