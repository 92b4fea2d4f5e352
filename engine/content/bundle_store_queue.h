// Caching downloaded bundles on worker threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/bundle_cache.h"
#include "engine/core/worker_queue.h"

namespace engine {

// Stores bundles into a bundle cache on a few worker threads. Every store makes two folders, a
// temporary file and a rename; on the frame loop's thread those file-system calls were a large part
// of a big update's time, while beside it the frames and the next transfers go on.
// Submit and TakeFinished belong to one thread (the main thread); the cache's root is copied at
// construction, so the cache object itself is never touched by the workers.
class BundleStoreQueue {
 public:
  static constexpr int kWorkers = 8;
  using Finished = WorkerQueue::Finished;  // status: BundleCache::Store's

  // Destroying the queue drops the stores not yet begun (the cache never holds half a bundle either
  // way) and finishes the ones being written.
  explicit BundleStoreQueue(const BundleCache& cache) : cache_(cache.root()) {}

  // Queues `bytes` to be cached as that version of the bundle; the workers start on first use.
  void Submit(std::size_t tag, std::string name, Hash128 hash, std::vector<std::uint8_t> bytes);
  // The stores that ended since the last call, in the order they ended.
  std::vector<Finished> TakeFinished() { return workers_.TakeFinished(); }
  // Submitted and not yet returned by TakeFinished.
  std::size_t pending() const { return workers_.pending(); }

 private:
  BundleCache cache_;  // a copy of the root: Store reads nothing else
  WorkerQueue workers_{kWorkers};
};

}  // namespace engine
