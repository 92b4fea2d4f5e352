// Jobs run on a few worker threads, their statuses collected by the thread that submitted them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// The jobs of every WorkerQueue of the process that are queued or running. A headless run that has
// nothing else to wait for (no web request in flight) waits here instead of stepping frames that
// find the work still unfinished.
namespace BackgroundJobs {
std::size_t Unfinished();
// Returns when one job finishes, when `limit` has passed, or at once when none is unfinished.
void WaitForOne(std::chrono::nanoseconds limit);
}  // namespace BackgroundJobs

// File-system work (a temporary file, a write, a rename) taken off the frame loop's thread: each job
// runs on one of at most `max_workers` threads, started as jobs arrive, and its status waits for
// TakeFinished. Submit and TakeFinished belong to one thread. Jobs must not touch what the submitting
// thread changes: give them copies.
class WorkerQueue {
 public:
  // One finished job: the tag it was submitted with and its status.
  struct Finished {
    std::size_t tag;
    Status status;
  };

  explicit WorkerQueue(int max_workers);
  // Jobs not yet begun are dropped; the running ones finish and their threads are joined.
  ~WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;

  void Submit(std::size_t tag, std::function<Status()> job);
  // The jobs that ended since the last call, in the order they ended.
  std::vector<Finished> TakeFinished();
  // Submitted and not yet returned by TakeFinished.
  std::size_t pending() const { return pending_; }

 private:
  struct Job {
    std::size_t tag;
    std::function<Status()> run;
  };
  void Work();

  const std::size_t max_workers_;
  std::size_t pending_ = 0;  // the submitting thread's
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
