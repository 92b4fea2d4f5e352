// Download handler that keeps the whole response body in memory.
#include "engine/web/memory_download.h"

namespace engine {

bool MemoryDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  body_.insert(body_.end(), data, data + size);
  return true;
}

bool MemoryDownload::Complete(long) { return true; }

void MemoryDownload::Abandon() { body_.clear(); }

}  // namespace engine
