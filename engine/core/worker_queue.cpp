// Jobs on worker threads.
#include "engine/core/worker_queue.h"

#include <utility>

namespace engine {

WorkerQueue::WorkerQueue(int max_workers) : max_workers_(static_cast<std::size_t>(max_workers > 0 ? max_workers : 1)) {}

WorkerQueue::~WorkerQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerQueue::Submit(std::size_t tag, std::function<Status()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({tag, std::move(job)});
  }
  ++pending_;
  // A worker per pending job, up to the most: a small batch starts no more threads than it uses.
  if (workers_.size() < max_workers_ && workers_.size() < pending_) workers_.emplace_back([this] { Work(); });
  wake_.notify_one();
}

std::vector<WorkerQueue::Finished> WorkerQueue::TakeFinished() {
  std::vector<Finished> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
  }
  pending_ -= done.size();
  return done;
}

void WorkerQueue::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Status status = job.run();
    job.run = nullptr;  // what it held (the bytes) goes before the lock is taken again
    lock.lock();
    finished_.push_back({job.tag, std::move(status)});
  }
}

}  // namespace engine
