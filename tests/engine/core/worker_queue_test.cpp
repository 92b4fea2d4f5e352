// Jobs on worker threads, and the process-wide count a headless run waits on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/worker_queue.h"

namespace {

using namespace std::chrono_literals;
using engine::BackgroundJobs::Unfinished;
using engine::BackgroundJobs::WaitForOne;

TEST(BackgroundJobsTest, AWaitEndsWhenAJobFinishesAndAtOnceWhenNoneIsLeft) {
  ASSERT_EQ(Unfinished(), 0u);
  const auto started = std::chrono::steady_clock::now();
  WaitForOne(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "nothing was unfinished";

  std::atomic<bool> release{false};
  engine::WorkerQueue queue(1);
  queue.Submit(7, [&] {
    while (!release) std::this_thread::sleep_for(1ms);
    return engine::Status();
  });
  EXPECT_EQ(Unfinished(), 1u);
  WaitForOne(20ms);  // the job is held: the wait runs out
  EXPECT_EQ(Unfinished(), 1u);
  std::thread releaser([&] {
    std::this_thread::sleep_for(20ms);
    release = true;
  });
  const auto waited = std::chrono::steady_clock::now();
  WaitForOne(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - waited, 5s);
  releaser.join();
  EXPECT_EQ(Unfinished(), 0u);
  ASSERT_EQ(queue.TakeFinished().size(), 1u);
}

TEST(BackgroundJobsTest, JobsDroppedWithTheirQueueAreNotLeftUnfinished) {
  std::atomic<bool> release{false};
  std::thread releaser;
  {
    engine::WorkerQueue queue(1);
    queue.Submit(0, [&] {
      while (!release) std::this_thread::sleep_for(1ms);
      return engine::Status();
    });
    for (std::size_t i = 1; i < 5; ++i) queue.Submit(i, [] { return engine::Status(); });
    releaser = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      release = true;
    });
  }  // the running job finishes, the four queued behind it are dropped
  releaser.join();
  EXPECT_EQ(Unfinished(), 0u);
}

}  // namespace
