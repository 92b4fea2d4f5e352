// WorkProgress: the counters a Lua-table worker (parse or write) publishes while its owner polls.
#pragma once

#include <atomic>

namespace Common::Utils {

// Written by the worker, read by the owner from any thread. The worker always ends with Finish, so
// IsDone() becomes true whether the work succeeded or gave up; Failed() then tells which.
class WorkProgress {
 public:
  explicit WorkProgress(float total) : total_(total) {}

  float Total() const { return total_.load(std::memory_order_relaxed); }
  float Current() const { return current_.load(std::memory_order_relaxed); }
  float Progress() const { return progress_.load(std::memory_order_relaxed); }
  // True once the worker has finished; what it wrote before is then visible.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  bool Failed() const { return failed_.load(std::memory_order_acquire); }

 protected:
  void Publish(float current, float progress) {
    current_.store(current, std::memory_order_relaxed);
    progress_.store(progress, std::memory_order_relaxed);
  }
  void SetProgress(float progress) { progress_.store(progress, std::memory_order_relaxed); }
  void MarkDone(bool succeeded) {
    failed_.store(!succeeded, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<float> total_;
  std::atomic<float> current_{0};
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
};

}  // namespace Common::Utils
