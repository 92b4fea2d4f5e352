// Downloaded files written on worker threads.
#include "engine/web/file_stores.h"

#include <utility>

#include "engine/core/atomic_write.h"
#include "engine/core/engine.h"
#include "engine/core/posix_file.h"

namespace engine {

// Writes files on workers and hands each result back through a posted completion. Store files the
// callback in waiting_ under a fresh tag, submits the write under that tag and makes sure a
// Collect is posted. Collect matches finished tags to callbacks and posts itself again while
// writes are pending.
Status StoreDownloadedFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return Status(StatusCode::io_error, "download file path is empty");
  const auto write = [&](std::filesystem::path* failed_file) {
    return ReplaceFileThroughTemp(
        path, 0666, /*durable=*/false, [&](int fd) { return posix::WriteFd(fd, bytes); }, failed_file);
  };
  std::filesystem::path failed_file;
  std::error_code ec = write(&failed_file);
  // The folder usually exists (made ahead of a batch): it is made only when it is missing.
  if (ec == std::errc::no_such_file_or_directory && path.has_parent_path()) {
    std::error_code made;
    std::filesystem::create_directories(path.parent_path(), made);
    if (made) {
      return Status::FromError(made, "cannot create folder " + path.parent_path().string() + ": " + made.message());
    }
    // The second try replaces ec, so the check below reports the latest attempt.
    ec = write(&failed_file);
  }
  if (ec) return Status::FromError(ec, "cannot write " + failed_file.string() + ": " + ec.message());
  return Status();
}

FileStores& FileStores::Instance() { return Engine::Current().services().Get<FileStores>(); }

void FileStores::Store(std::filesystem::path path, std::vector<std::uint8_t> bytes, Stored stored) {
  const std::size_t tag = next_tag_++;
  waiting_.emplace(tag, std::move(stored));
  // The task owns the path and bytes, since it may run after Store has returned.
  workers_.Submit(tag, [path = std::move(path), bytes = std::move(bytes)] { return StoreDownloadedFile(path, bytes); });
  CollectLater();
}

void FileStores::CollectLater() {
  if (collecting_) return;
  collecting_ = true;
  engine_.PostCompletion([this] { Collect(); });
}

void FileStores::Collect() {
  // Cleared before the loop so that a callback that calls Store can post the next collection.
  collecting_ = false;
  for (WorkerQueue::Finished& done : workers_.TakeFinished()) {
    auto found = waiting_.find(done.tag);
    if (found == waiting_.end()) continue;
    // Taken out and erased before the call, because a callback that calls Store inserts into
    // waiting_ and could invalidate the iterator.
    Stored stored = std::move(found->second);
    waiting_.erase(found);
    if (stored) stored(done.status);
  }
  if (workers_.pending() > 0) CollectLater();
}

}  // namespace engine
