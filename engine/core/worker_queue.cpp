// Jobs on worker threads.
#include "engine/core/worker_queue.h"

#include <utility>

namespace engine {

namespace {

struct Unfinished {
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t count = 0;
};

Unfinished& TheUnfinished() {
  static Unfinished* unfinished = new Unfinished;  // never destroyed: workers may end during exit
  return *unfinished;
}

void AddUnfinished(std::size_t n) {
  Unfinished& u = TheUnfinished();
  std::lock_guard<std::mutex> lock(u.mutex);
  u.count += n;
}

void RemoveUnfinished(std::size_t n) {
  Unfinished& u = TheUnfinished();
  {
    std::lock_guard<std::mutex> lock(u.mutex);
    u.count -= n;
  }
  u.finished.notify_all();
}

}  // namespace

namespace BackgroundJobs {

std::size_t Unfinished() {
  auto& u = TheUnfinished();
  std::lock_guard<std::mutex> lock(u.mutex);
  return u.count;
}

void WaitForOne(std::chrono::nanoseconds limit) {
  auto& u = TheUnfinished();
  std::unique_lock<std::mutex> lock(u.mutex);
  if (u.count == 0) return;
  const std::size_t before = u.count;
  u.finished.wait_for(lock, limit, [&] { return u.count < before; });
}

}  // namespace BackgroundJobs

WorkerQueue::WorkerQueue(int max_workers) : max_workers_(static_cast<std::size_t>(max_workers > 0 ? max_workers : 1)) {}

WorkerQueue::~WorkerQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    RemoveUnfinished(jobs_.size());
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerQueue::Submit(std::size_t tag, std::function<Status()> job) {
  AddUnfinished(1);  // before a worker can take it, so the count never goes below zero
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
    RemoveUnfinished(1);
  }
}

}  // namespace engine
