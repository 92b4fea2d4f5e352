// DownloadItem: one file of a download batch and its entry in the download cache record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {
class WebRequest;
}

namespace Common::Utils {

class DownloadItem : public std::enable_shared_from_this<DownloadItem> {
 public:
  using Completed = std::function<void(const std::shared_ptr<DownloadItem>& item)>;
  using TransferEnded = std::function<void()>;

  static constexpr int CacheCount = 3;           // versions of one file kept on disk
  static constexpr int MaxRetryCount = 2;        // retries after a failed transfer
  static constexpr std::uint64_t ExpectedSpeed = 102400;  // bytes per second, for the time-out
  // Files of at most this size (as the catalog gives it) are received into memory and written on a
  // worker thread; larger ones stream into their file as they arrive. With Downloader's
  // MaxStoringCount it bounds the memory a batch holds (8 MiB).
  static constexpr std::uint64_t MemoryFileLimit = 256 * 1024;

  DownloadItem() = default;
  DownloadItem(const std::string& url, std::string path, std::string hash, std::uint32_t crc, std::uint64_t size);

  void UpdateItem(std::string path, std::string hash, std::uint32_t crc, std::uint64_t size);

  // url without every "<content base URL>/".
  static std::string GetUrlCachedKey(const std::string& url);
  // "<content base URL>/" + key.
  static std::string GetDownloadUrl(const std::string& key);
  // The key up to its last "."; none without a ".".
  std::optional<std::string> GetCachedFolderName() const;
  // <persistent data>/<Path()>/<folder name>/<hash>.bundle
  std::string GetCachePath(const std::string& hash) const;
  // True when the key, path and hash keep every file of the item inside the cache folder: no
  // absolute key, no "." or ".." segment, no backslash, and a hash that is one plain name.
  bool StaysInsideCache() const;

  // Fetches the item unless its requested version is cached, then calls cb with it: at once when
  // cached, else from the completion of its web request (step 2 of the frame the file arrived in,
  // so the caller can send the next one in that frame). A failed attempt — a network or HTTP error,
  // or a file whose CRC-32 is not the requested one — is retried at once, up to MaxRetryCount times.
  // A file received into memory (MemoryFileLimit) is written on a worker thread and cb follows the
  // write, in a later frame; `ended` is called when its transfer is over and only the write remains,
  // so the caller can start another transfer at once. A failed write is not fetched again: the disk,
  // not the network, refused it.
  void StartDownload(Completed cb, TransferEnded ended = nullptr);
  bool IsVersionCached(const std::string& hash, std::uint32_t crc) const;
  // IsVersionCached, and the version's file is on disk with `size` bytes (any size when 0). The
  // record alone is not trusted: a file deleted or cut short since it was recorded is fetched again.
  // When the record has the version but the disk does not, *why (if given) says what is wrong.
  bool IsVersionOnDisk(const std::string& hash, std::uint32_t crc, std::uint64_t size, std::string* why = nullptr) const;
  // Forgets one cached version (its file failed a check): both lists lose its entry and the file
  // is deleted. False when the hash is not cached.
  bool DropCachedVersion(const std::string& hash);
  void UpdateCacedVersion(const std::string& hash, std::uint32_t crc);
  void OnDownLooadProgress(float percent, std::uint64_t compBytes, std::uint64_t totalBytes);
  // Reads the running transfer's progress into the item and logs it (the caller does so once a
  // frame); nothing while no transfer runs.
  void ReportProgress();

  const std::string& Key() const { return key_; }
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::vector<std::string>& CachedHash() const { return cached_hash_; }
  const std::string& Hash() const { return hash_; }
  std::uint32_t Crc() const { return crc_; }
  bool IsDone() const { return done_; }
  std::uint64_t TotalSize() const { return total_size_; }
  // Bytes of the file received, the running transfer's included.
  std::uint64_t CurrentSize() const;
  float Percent() const { return percent_; }

  // The stall limit of the transfer (seconds without a byte arriving; the whole transfer has no
  // limit, so a slow but moving link finishes): none (0) without a size, else size / ExpectedSpeed
  // in 20..120. The web layer's own stall limit caps it.
  int TimeoutSeconds() const;
  // Why the last attempt failed (empty after a success): the HTTP status, the OS error, the CRC
  // expected and found. Not stored in the record.
  const std::string& LastError() const { return last_failure_.message(); }
  // The same with its code: the transfer's (storage_full for a full disk), integrity_mismatch for
  // a wrong CRC; ok after a success.
  const engine::Status& LastFailure() const { return last_failure_; }
  // Queued again: retries restored, progress from zero.
  void ResetForQueue();

 private:
  friend class DownloadCacheRecord;
  template <typename>
  friend class TypeBuilder;
  void OnTransferDone(engine::WebRequest& request, const std::string& destination, Completed cb, TransferEnded ended);
  void OnStored(const engine::Status& status, const std::string& destination, const Completed& cb);
  void Finish(const Completed& cb);
  void ReportProgress(const engine::WebRequest& request);

  int retry_count_ = MaxRetryCount;
  std::string key_;
  std::string path_;
  std::vector<std::string> cached_hash_;
  std::string hash_;
  std::vector<std::uint32_t> cached_crc_;
  std::uint32_t crc_ = 0;
  bool done_ = false;
  std::uint64_t total_size_ = 0;
  std::uint64_t current_size_ = 0;
  float percent_ = 0;
  engine::Status last_failure_;
  // The running attempt's request; not stored in the record (a copy made to write it shares it).
  std::shared_ptr<engine::WebRequest> transfer_;
};

}  // namespace Common::Utils
