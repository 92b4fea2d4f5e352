// FixTimeZone: TZ named once, for the same local time.
#include "engine/core/time_zone.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace engine {

void FixTimeZone() {
  if (std::getenv("TZ") != nullptr) return;
  // glibc's default zone when TZ is unset: this file, or UTC when it is missing.
  static constexpr const char* kSystemZoneFile = "/etc/localtime";
  const bool has_zone_file = ::access(kSystemZoneFile, R_OK) == 0;
  ::setenv("TZ", has_zone_file ? ":/etc/localtime" : "UTC", 0);
  ::tzset();
}

}  // namespace engine
