// A small pool of threads taking indices in turn; the caller consumes their results in index order.
#include "app/contentc/ordered_parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace contentc {

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& report) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      work(i);
      report(i);
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<char> done(count, 0);
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto worker = [&] {
    // Indices are taken in increasing order, so every index before a failed one has started and
    // will be done: the caller never waits for one that stopping left out.
    while (!stop) {
      const std::size_t i = next++;
      if (i >= count) return;
      std::exception_ptr failure;
      try {
        work(i);
      } catch (...) {
        failure = std::current_exception();
        stop = true;
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        failures[i] = failure;
        done[i] = 1;
      }
      finished.notify_all();
    }
  };
  std::vector<std::thread> pool;
  struct Join {
    std::vector<std::thread>& pool;
    std::atomic<bool>& stop;
    ~Join() {
      stop = true;
      for (std::thread& t : pool) t.join();
    }
  } join{pool, stop};
  for (std::size_t t = 0; t < std::min<std::size_t>(threads, count); ++t) pool.emplace_back(worker);
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return done[i] != 0; });
      if (failures[i]) std::rethrow_exception(failures[i]);
    }
    report(i);
  }
}

unsigned WorkerThreads(unsigned requested) {
  if (requested != 0) return requested;
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace contentc
