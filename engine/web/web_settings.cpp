// Settings of web requests, kept by the current engine.
#include "engine/web/web_settings.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {

// Reads fall back to a shared set of defaults when no engine is current, while writes go straight
// to the current engine's service, so a value set under one engine is not carried into those
// defaults.
const WebSettings& WebSettings::Read() {
  static const WebSettings defaults;
  return Engine::HasCurrent() ? Engine::Current().services().Get<WebSettings>() : defaults;
}

WebSettings& WebSettings::Write() { return Engine::Current().services().Get<WebSettings>(); }

void WebSettings::SetCaFile(std::string path) { Write().ca_file_ = std::move(path); }
const std::string& WebSettings::CaFile() { return Read().ca_file_; }

// Zero or a negative number restores the default: SetConnectTimeout(0) stores 15.
void WebSettings::SetConnectTimeout(int seconds) { Write().connect_timeout_ = seconds > 0 ? seconds : kDefaultConnectTimeout; }
int WebSettings::ConnectTimeout() { return Read().connect_timeout_; }

void WebSettings::SetStallTimeout(int seconds) { Write().stall_timeout_ = seconds > 0 ? seconds : kDefaultStallTimeout; }
int WebSettings::StallTimeout() { return Read().stall_timeout_; }

}  // namespace engine
