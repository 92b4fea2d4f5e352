// Caching downloaded bundles on worker threads.
#include "engine/content/bundle_store_queue.h"

#include <utility>

namespace engine {

BundleStoreQueue::BundleStoreQueue(const BundleCache& cache) : cache_(cache.root()) {}

BundleStoreQueue::~BundleStoreQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BundleStoreQueue::Submit(std::size_t tag, std::string name, Hash128 hash, std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({tag, std::move(name), hash, std::move(bytes)});
  }
  ++pending_;
  // A worker per queued store, up to kWorkers: a small update starts no more threads than it uses.
  if (workers_.size() < static_cast<std::size_t>(kWorkers) && workers_.size() < pending_) {
    workers_.emplace_back([this] { Work(); });
  }
  wake_.notify_one();
}

std::vector<BundleStoreQueue::Finished> BundleStoreQueue::TakeFinished() {
  std::vector<Finished> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
  }
  pending_ -= done.size();
  return done;
}

void BundleStoreQueue::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Status status = cache_.Store(job.name, job.hash, job.bytes);
    lock.lock();
    finished_.push_back({job.tag, std::move(status)});
  }
}

}  // namespace engine
