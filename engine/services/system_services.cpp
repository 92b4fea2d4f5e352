// The host system's services: defaults read from the machine, address opening, display height.
#include "engine/services/system_services.h"

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Fills in machine defaults for the host services and answers the calls that need more than a
// plain field. The constructor stores the physical memory size, which callers may then overwrite,
// while the display height is worked out on each call and opened addresses are recorded and
// logged.
int PhysicalMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 on failure; the size is then reported as 0.
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying so the byte count fits: 2097152 pages of 4096 bytes give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
}
}  // namespace

SystemServices& SystemServices::Instance() { return Engine::Current().services().Get<SystemServices>(); }

SystemServices::SystemServices() : systemMemorySize(PhysicalMemoryMegabytes()) {}

int SystemServices::DisplayHeight() const {
  // A height set by hand wins; otherwise the engine's screen is asked each time, so the result
  // follows its current height. With no engine running the answer is 0.
  if (displayHeight > 0) return displayHeight;
  return Engine::HasCurrent() ? Engine::Current().screen().height : 0;
}

void SystemServices::OpenURL(const std::string& url) {
  opened_urls_.push_back(url);
  LogInfo("OpenURL->{0}", url);
}

}  // namespace engine
