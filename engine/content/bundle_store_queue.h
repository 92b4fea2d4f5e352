// Caching downloaded bundles on worker threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/bundle_cache.h"
#include "engine/core/status.h"

namespace engine {

// Stores bundles into a bundle cache on a few worker threads. Every store makes two folders, a
// temporary file and a rename; on the frame loop's thread those file-system calls were a large part
// of a big update's time, while beside it the frames and the next transfers go on.
// Submit and TakeFinished belong to one thread (the main thread); the cache's root is copied at
// construction, so the cache object itself is never touched by the workers.
class BundleStoreQueue {
 public:
  static constexpr int kWorkers = 8;

  // One finished store: the tag it was submitted with and how it went (BundleCache::Store's status).
  struct Finished {
    std::size_t tag;
    Status status;
  };

  explicit BundleStoreQueue(const BundleCache& cache);
  // Stores not yet begun are dropped (the cache never holds half a bundle either way); the ones
  // being written are finished and joined.
  ~BundleStoreQueue();
  BundleStoreQueue(const BundleStoreQueue&) = delete;
  BundleStoreQueue& operator=(const BundleStoreQueue&) = delete;

  // Queues `bytes` to be cached as that version of the bundle; the workers start on first use.
  void Submit(std::size_t tag, std::string name, Hash128 hash, std::vector<std::uint8_t> bytes);
  // The stores that ended since the last call, in the order they ended.
  std::vector<Finished> TakeFinished();
  // Submitted and not yet returned by TakeFinished.
  std::size_t pending() const { return pending_; }

 private:
  struct Job {
    std::size_t tag;
    std::string name;
    Hash128 hash;
    std::vector<std::uint8_t> bytes;
  };
  void Work();

  BundleCache cache_;  // a copy of the root: Store reads nothing else
  std::size_t pending_ = 0;  // main thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
