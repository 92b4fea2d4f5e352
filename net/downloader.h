// Downloader: one batch of content files fetched into the download cache, at most five at a time,
// with retries, abort on the first failure, and the cache record "CachedFiles.txt" that says which
// versions of which files are on disk. DownloadResult is what the caller polls.
//
// A batch writes the record at its first success, then at most once per RecordInterval seconds of
// real time (the steady clock, not frame time: a client stepping many short frames writes no more
// often than one at 60 frames a second) while successes come in, and at its end: rewriting the
// whole record (flushed to disk) after every file would cost more than the file itself once the
// cache holds many entries. After a crash the record lacks at most the files of the last interval;
// they are fetched again.
//
// A slot's next file starts from the completion of the one before, in the frame it arrived in.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "net/download_folders.h"
#include "net/download_item.h"
#include "storage/ordered_map.h"

namespace Common::Utils {

class Downloader : public std::enable_shared_from_this<Downloader> {
 public:
  using ItemPtr = std::shared_ptr<DownloadItem>;
  using CachedMap = OrderedMap<ItemPtr>;

  static constexpr int DownloadCount = 5;
  // Files received and waiting for their write, at most: beyond it no transfer starts (their bytes
  // are in memory).
  static constexpr int MaxStoringCount = 32;
  // Seconds of real time between two writes of the cache record while a batch runs.
  static constexpr double RecordInterval = 0.5;

  // "/" + the content cache folder name.
  static std::string CachedDir();
  // <persistent data> + CachedDir() + "/CachedFiles.txt"
  static std::string CachedFile();

  // Builds and starts a batch. Items whose version is cached are not fetched; the same key twice is
  // fetched once; an item whose key or hash would reach outside the cache folder is refused (logged
  // and counted as failed).
  static class DownloadResult CreateDownload(const std::vector<ItemPtr>& downloadItems);

  // The cache record, loaded from CachedFile() on first use under an engine and forgotten when that
  // engine ends (the next engine reads the file again). A file that does not parse is logged and
  // the record starts empty (the file is replaced at the next success).
  static CachedMap& CachedList();
  // The version is recorded and its file is on disk with `size` bytes (the catalog's bundle size;
  // any size when 0 or less).
  static bool IsUrlCached(const std::string& url, const std::string& hash, std::uint32_t crc, std::int64_t size = 0);
  // A cached file that failed its check when loaded: its version leaves the record (written at
  // once) and the file is deleted, so the next cull fetches it again. False when no recorded
  // version lives at `path`.
  static bool DropDamagedFile(const std::string& path);
  static std::string GetUrlCachedPath(const std::string& url, const std::string& hash);
  // Writes the record over CachedFile() through a temporary file, so a crash never leaves it half
  // written. False (with a log line) when it cannot be written.
  static bool SerializationCachedFile();

  int SucceesCount() const { return success_count_; }
  int FailedCount() const { return failed_count_; }
  int DoneCount() const { return static_cast<int>(done_.size()); }
  std::uint64_t TotalSize() const { return total_size_; }
  std::uint64_t CurrentSize() const;
  bool IsDone() const { return DoneCount() >= total_count_; }
  // Why the batch failed: the first failed item's reason (empty while nothing failed).
  const std::string& FailureReason() const { return failure_.message(); }
  // The same with its code (storage_full for a full disk; ok while nothing failed).
  const engine::Status& Failure() const { return failure_; }
  // Transfers running now.
  int DownloadingCount() const { return static_cast<int>(downloading_.size()); }
  // Files received and being written.
  int StoringCount() const { return static_cast<int>(storing_.size()); }

  void Reset();
  void StartNextDownloadItem();
  void DownLoadItemCompleted(const ItemPtr& item);

 private:
  int total_count_ = 0;
  int success_count_ = 0;
  int failed_count_ = 0;
  bool aborted_ = false;
  std::deque<ItemPtr> queued_;
  std::vector<ItemPtr> downloading_;
  std::vector<ItemPtr> storing_;  // received, their write running
  std::vector<ItemPtr> done_;
  std::uint64_t total_size_ = 0;
  int refused_ = 0;  // items refused at creation, done and failed from the start
  engine::Status failure_;
  std::unique_ptr<DownloadFolders> folders_;  // made ahead of the queued files; gone once done

  void MakeFoldersAhead();
  // An item's transfer is over and only its write remains: its slot takes the next item.
  void TransferEnded(const ItemPtr& item);

  // Writes the record when successes wait for it and it is due (first write, interval passed, or the
  // batch is done); otherwise makes sure a later frame writes it once it is due.
  void SaveRecordWhenDue();
  bool RecordDue() const;
  void SaveRecord();
  static engine::Task SaveRecordLater(std::shared_ptr<Downloader> self);
  bool record_pending_ = false;   // successes not yet in the file
  bool record_written_ = false;   // the batch wrote the record at least once
  bool record_waiting_ = false;   // a task waits to write it
  std::chrono::steady_clock::time_point record_written_at_;  // the last write

  // Reports the running transfers' progress once a frame until the batch is done.
  static engine::Task ReportProgressEachFrame(std::shared_ptr<Downloader> self);
};

class DownloadResult {
 public:
  DownloadResult() = default;
  explicit DownloadResult(std::shared_ptr<Downloader> downloader) : downloader_(std::move(downloader)) {}

  bool IsDone() const { return downloader_ && downloader_->IsDone(); }
  bool IsSuccess() const { return IsDone() && downloader_->FailedCount() <= 0; }
  std::uint64_t TotalSize() const { return downloader_ ? downloader_->TotalSize() : 0; }
  std::uint64_t CurrentSize() const { return downloader_ ? downloader_->CurrentSize() : 0; }
  // CurrentSize / TotalSize as a fraction; 1 for a finished batch with nothing to fetch, else 0
  // while the total is 0.
  float Percent() const;
  const std::shared_ptr<Downloader>& downloader() const { return downloader_; }
  // The batch's failure reason (empty without a batch or a failure).
  std::string Error() const { return downloader_ ? downloader_->FailureReason() : std::string(); }
  engine::Status Failure() const { return downloader_ ? downloader_->Failure() : engine::Status(); }

 private:
  std::shared_ptr<Downloader> downloader_;
};

}  // namespace Common::Utils
