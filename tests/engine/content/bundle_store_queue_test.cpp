// Bundles cached on worker threads: every store ends once, with its own status.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/content/bundle_store_queue.h"
#include "tests/support/temp_dir.h"

namespace contenttest {
namespace {

using engine::BundleCache;
using engine::BundleStoreQueue;
using engine::Hash128;

// Takes finished stores until none is pending (or 10 s pass), by tag.
std::map<std::size_t, engine::Status> DrainAll(BundleStoreQueue& queue) {
  std::map<std::size_t, engine::Status> ended;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (queue.pending() > 0 && std::chrono::steady_clock::now() < give_up) {
    for (BundleStoreQueue::Finished& store : queue.TakeFinished()) {
      EXPECT_TRUE(ended.emplace(store.tag, store.status).second) << "store " << store.tag << " ended twice";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ended;
}

TEST(BundleStoreQueueTest, EveryStoreEndsOnceWithItsOwnStatus) {
  testsupport::TempDir dir;
  BundleCache cache(dir.path());
  const Hash128 hash = *Hash128::Parse("0123456789abcdef0123456789abcdef");
  BundleStoreQueue queue(cache);
  // More stores than workers, so workers take several each; the last one has a refused name.
  constexpr std::size_t kStores = 3 * BundleStoreQueue::kWorkers;
  for (std::size_t i = 0; i < kStores; ++i) {
    queue.Submit(i, "b" + std::to_string(i), hash, std::vector<std::uint8_t>(100 + i, static_cast<std::uint8_t>(i)));
  }
  queue.Submit(kStores, "..", hash, {1});

  const std::map<std::size_t, engine::Status> ended = DrainAll(queue);
  ASSERT_EQ(ended.size(), kStores + 1);
  EXPECT_EQ(queue.pending(), 0u);
  for (std::size_t i = 0; i < kStores; ++i) {
    EXPECT_TRUE(ended.at(i).ok()) << i << ": " << ended.at(i).message();
    EXPECT_EQ(std::optional<std::vector<std::uint8_t>>(cache.Read("b" + std::to_string(i), hash)),
              std::vector<std::uint8_t>(100 + i, static_cast<std::uint8_t>(i)));
  }
  EXPECT_EQ(ended.at(kStores).code(), engine::StatusCode::refused_path);
}

}  // namespace
}  // namespace contenttest
