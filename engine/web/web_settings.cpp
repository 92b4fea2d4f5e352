// Process-wide settings of web requests.
#include "engine/web/web_settings.h"

#include <utility>

namespace engine {

namespace {
std::string& CaFileSetting() {
  static std::string path;
  return path;
}
}  // namespace

void WebSettings::SetCaFile(std::string path) { CaFileSetting() = std::move(path); }

const std::string& WebSettings::CaFile() { return CaFileSetting(); }

}  // namespace engine
