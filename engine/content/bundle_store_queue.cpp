// Caching downloaded bundles on worker threads.
#include "engine/content/bundle_store_queue.h"

#include <utility>

namespace engine {

void BundleStoreQueue::Submit(std::size_t tag, std::string name, Hash128 hash, std::vector<std::uint8_t> bytes) {
  workers_.Submit(tag, [cache = &cache_, name = std::move(name), hash, bytes = std::move(bytes)] {
    return cache->Store(name, hash, bytes);
  });
}

}  // namespace engine
