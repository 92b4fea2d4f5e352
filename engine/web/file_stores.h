// Writing downloaded files on worker threads, each ending delivered on the frame loop's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/status.h"
#include "engine/core/worker_queue.h"

namespace engine {

// Writes `bytes` as the new content of `path` through a temporary file beside it and a rename, making
// the folder when it is missing. Not flushed to disk: cached downloads are checked when they are used
// (size, CRC), so one that a power loss left short is fetched again.
[[nodiscard]] Status StoreDownloadedFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The engine's file writer for downloads held in memory: a small file's open, write and rename cost
// more on the frame loop's thread than its transfer did. Main thread only, except the writes.
class FileStores {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Transfers;
  static constexpr int kWorkers = 4;
  using Stored = std::function<void(const Status&)>;

  explicit FileStores(Engine& engine) : engine_(engine) {}
  // The current engine's.
  static FileStores& Instance();

  // Queues the write (StoreDownloadedFile); `stored` gets its status in step 2 of a later frame, never
  // inside this call. When the engine ends first, writes not yet begun are dropped and their `stored`
  // is never called.
  void Store(std::filesystem::path path, std::vector<std::uint8_t> bytes, Stored stored);
  // Queued or written and not yet delivered.
  std::size_t pending() const { return workers_.pending(); }

 private:
  void CollectLater();
  void Collect();

  Engine& engine_;
  WorkerQueue workers_{kWorkers};
  std::unordered_map<std::size_t, Stored> waiting_;
  std::size_t next_tag_ = 0;
  bool collecting_ = false;  // a collection is posted
};

}  // namespace engine
