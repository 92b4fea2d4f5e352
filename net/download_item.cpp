// DownloadItem: cache paths, version bookkeeping, and one file's transfer with its retries.
#include "net/download_item.h"

#include <algorithm>
#include <filesystem>

#include "base/game_define.h"
#include "engine/content/integrity.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"
#include "engine/core/crc32.h"
#include "engine/web/download_handlers.h"
#include "engine/web/file_stores.h"
#include "engine/web/web_request.h"
#include "storage/file_helper.h"

namespace Common::Utils {

namespace {

// A relative path of plain segments separated by "/".
bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    // For "ui/a" the first pass checks "ui" and moves start to 3; no slash follows, so the length
    // is npos and the second pass checks "a" to the end. After a trailing slash start equals the
    // size, which substr accepts and returns as an empty segment.
    const size_t length = slash == std::string_view::npos ? std::string_view::npos : slash - start;
    if (!engine::IsPlainPathSegment(path.substr(start, length))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The CRC-32 of a downloaded file: the file handler's running checksum of the bytes it wrote, that of
// the body held in memory, or the file read back when another handler took the body.
std::optional<std::uint32_t> DownloadedCrc(const engine::WebRequest& request, const std::string& destination) {
  if (const auto* file = request.downloadHandlerAs<engine::FileDownload>()) return file->crc32();
  // A body held in memory has not been written to the destination when its CRC is checked, so it
  // must be summed here and not read back from disk.
  if (const auto* memory = request.downloadHandlerAs<engine::MemoryDownload>()) {
    const std::span<const std::uint8_t> body = memory->bytes();
    return engine::Crc32Update(0, body.data(), body.size());
  }
  return engine::Crc32OfFile(destination);
}

}  // namespace

DownloadItem::DownloadItem(const std::string& url, std::string path, std::string hash, std::uint32_t crc,
                           std::uint64_t size)
    : key_(GetUrlCachedKey(url)), path_(std::move(path)), hash_(std::move(hash)), crc_(crc), total_size_(size) {}

// Changes only the requested version. The key and the lists of cached versions stay, so older
// files of this item are still known and can be evicted later.
void DownloadItem::UpdateItem(std::string path, std::string hash, std::uint32_t crc, std::uint64_t size) {
  path_ = std::move(path);
  hash_ = std::move(hash);
  crc_ = crc;
  total_size_ = size;
  ResetForQueue();
}

void DownloadItem::ResetForQueue() {
  // OnDownLooadProgress only ever raises this value, so a new round must put it back to zero
  // itself.
  current_size_ = 0;
  retry_count_ = MaxRetryCount;
}

std::string DownloadItem::GetUrlCachedKey(const std::string& url) {
  const std::string prefix = Game::GameDefine::ASSETS_CDN_URL + "/";
  std::string key = url;
  // The search resumes where the prefix was cut out, so a prefix repeated back to back goes too:
  // with P as the prefix, "PPui/a.ab" becomes "ui/a.ab".
  for (size_t at = key.find(prefix); at != std::string::npos; at = key.find(prefix, at)) key.erase(at, prefix.size());
  return key;
}

std::string DownloadItem::GetDownloadUrl(const std::string& key) { return Game::GameDefine::ASSETS_CDN_URL + "/" + key; }

std::optional<std::string> DownloadItem::GetCachedFolderName() const {
  size_t dot = key_.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return key_.substr(0, dot);
}

std::string DownloadItem::GetCachePath(const std::string& hash) const {
  // With path "/Cache", key "ui/main.ab" and hash "h1" this gives "/Cache/ui/main/h1.bundle" under
  // the persistent data path. The versions of one key share a folder and differ only in file name.
  return engine::Engine::Current().application().persistentDataPath + path_ + "/" +
         GetCachedFolderName().value_or("") + "/" + hash + ".bundle";
}

bool DownloadItem::StaysInsideCache() const {
  if (!IsSafeRelative(key_)) return false;
  return hash_.empty() || engine::IsPlainPathSegment(hash_);
}

bool DownloadItem::IsVersionCached(const std::string& hash, std::uint32_t crc) const {
  auto hash_at = std::find(cached_hash_.rbegin(), cached_hash_.rend(), hash);
  if (hash_at == cached_hash_.rend() || !done_) return false;
  if (crc == 0) return true;
  auto crc_at = std::find(cached_crc_.rbegin(), cached_crc_.rend(), crc);
  if (crc_at == cached_crc_.rend()) return false;
  // Both positions count from the back, and the size difference lines them up, so equality means
  // the same index in both lists. With hashes a, b, c and CRCs 1, 2, asking for b and 2 gives 1 +
  // (2 - 3) = 0, the reverse position of 2. The unsigned difference wraps, but the sum wraps back.
  return (hash_at - cached_hash_.rbegin()) + (cached_crc_.size() - cached_hash_.size()) ==
         static_cast<size_t>(crc_at - cached_crc_.rbegin());
}

bool DownloadItem::IsVersionOnDisk(const std::string& hash, std::uint32_t crc, std::uint64_t size, std::string* why) const {
  if (!IsVersionCached(hash, crc)) return false;
  const std::string path = GetCachePath(hash);
  std::error_code ec;
  const std::uintmax_t actual = std::filesystem::file_size(path, ec);
  // The error code comes first because the returned size means nothing after a failure.
  if (!ec && (size == 0 || actual == size)) return true;
  if (why) {
    *why = engine::Format("Cached file {0} of {1} is {2}; fetching it again", path, key_,
                          ec ? "missing (" + ec.message() + ")" : engine::Format("{0} bytes, not {1}", actual, size));
  }
  return false;
}

bool DownloadItem::DropCachedVersion(const std::string& hash) {
  auto at = std::find(cached_hash_.begin(), cached_hash_.end(), hash);
  if (at == cached_hash_.end()) return false;
  // The index is taken before the erase, which invalidates the iterator; the same index then
  // removes the CRC, so the two lists stay parallel.
  const size_t index = static_cast<size_t>(at - cached_hash_.begin());
  FileHelper::SafeDeleteFile(GetCachePath(hash));
  cached_hash_.erase(at);
  if (index < cached_crc_.size()) cached_crc_.erase(cached_crc_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void DownloadItem::UpdateCacedVersion(const std::string& hash, std::uint32_t crc) {
  auto at = std::find(cached_hash_.begin(), cached_hash_.end(), hash);
  if (at != cached_hash_.end()) {
    size_t index = static_cast<size_t>(at - cached_hash_.begin());
    // A hash fetched again under another CRC keeps its place in the list and gets the new CRC,
    // without a second entry.
    if (index < cached_crc_.size()) cached_crc_[index] = crc;
    return;
  }
  cached_hash_.push_back(hash_);
  cached_crc_.push_back(crc_);
}

int DownloadItem::TimeoutSeconds() const {
  if (total_size_ == 0) return 0;
  // 10,240,000 bytes give 100 seconds; 1,048,576 bytes give 10, raised to 20; 20,480,000 bytes
  // give 200, lowered to 120.
  return static_cast<int>(std::clamp<std::uint64_t>(total_size_ / ExpectedSpeed, 20, 120));
}

void DownloadItem::StartDownload(Completed cb, TransferEnded ended) {
  // On this path cb runs inside the call and `ended` is not called. A retry cannot end here,
  // because a failed attempt leaves done_ false and IsVersionCached then refuses.
  if (!hash_.empty() && IsVersionOnDisk(hash_, crc_, total_size_)) {
    cb(shared_from_this());
    return;
  }
  if (!hash_.empty()) {
    // Leaves at most CacheCount - 1 = 2 versions, so the new one makes three. Entries are appended
    // at the back, so the front is the one recorded first. A retry finds the list already short
    // enough and deletes nothing more.
    while (cached_hash_.size() > static_cast<size_t>(CacheCount - 1)) {
      FileHelper::SafeDeleteFile(GetCachePath(cached_hash_.front()));
      cached_hash_.erase(cached_hash_.begin());
      if (!cached_crc_.empty()) cached_crc_.erase(cached_crc_.begin());
    }
  }
  engine::LogInfo("DownloadFile Hash->{0} Path->{1}!", hash_, path_);
  std::string destination = hash_.empty() ? path_ : GetCachePath(hash_);
  // The record may be written while this transfer runs; with done_ false it does not claim a
  // finished item if the process dies meanwhile.
  done_ = false;
  std::string url = GetDownloadUrl(key_);
  engine::LogInfo("DownloadFile {0} -> {1}", url, destination);
  auto request = std::make_shared<engine::WebRequest>(url, "GET");
  // A size of 0 means unknown, so such a file is streamed: its memory use could not be bounded
  // beforehand.
  if (total_size_ > 0 && total_size_ <= MemoryFileLimit) {
    request->SetDownloadHandler(std::make_unique<engine::MemoryDownload>());
  } else {
    request->SetDownloadHandler(std::make_unique<engine::FileDownload>(destination));
  }
  if (TimeoutSeconds() > 0) request->SetStallTimeout(TimeoutSeconds());
  // The request holds the item until it completes (or its engine ends and drops the callback).
  request->SetCompletion([self = shared_from_this(), destination, cb = std::move(cb), ended = std::move(ended)](engine::WebRequest& done) {
    self->OnTransferDone(done, destination, cb, ended);
  });
  transfer_ = request;
  request->Send();
}

void DownloadItem::OnTransferDone(engine::WebRequest& request, const std::string& destination, Completed cb, TransferEnded ended) {
  // Kept alive to the end of this call: a retry replaces transfer_.
  std::shared_ptr<engine::WebRequest> finished = std::move(transfer_);
  // transfer_ is empty after the move, so the request is passed in. This stores the final byte
  // count, which CurrentSize falls back on from now on.
  ReportProgress(request);
  done_ = request.IsDone() && !request.IsNetworkError() && !request.IsHttpError();
  last_failure_ = engine::Status();
  if (!done_) {
    // An attempt can end as not done without the request naming a failure; io_error then keeps
    // LastFailure from reading as ok.
    const engine::StatusCode code = request.failure().ok() ? engine::StatusCode::io_error : request.failure().code();
    last_failure_ = engine::Status(code, engine::Format("{0}: {1}", GetDownloadUrl(key_), request.error().empty() ? "not completed" : request.error()));
  } else if (crc_ != 0) {
    auto actual = DownloadedCrc(request, destination);
    // An empty optional differs from every number, so a file that could not be read counts as a
    // mismatch.
    if (actual != crc_) {
      last_failure_ = engine::Status(engine::StatusCode::integrity_mismatch,
                                     engine::Format("{0}: CRC {1} does not match the expected {2}; the file is discarded",
                                                    GetDownloadUrl(key_), actual ? std::to_string(*actual) : "unreadable", crc_));
      FileHelper::SafeDeleteFile(destination);
      done_ = false;
    }
  }
  if (!done_) {
    engine::LogError("DownloadFile failed ({0} retries left): {1}", retry_count_, LastError());
  }
  // The count goes 2, 1, 0, so a file gets at most three attempts. cb and `ended` are handed on,
  // and the caller hears nothing until the last attempt.
  if (!done_ && retry_count_ > 0) {
    --retry_count_;
    StartDownload(std::move(cb), std::move(ended));
    return;
  }
  auto* memory = request.downloadHandlerAs<engine::MemoryDownload>();
  // A streamed file is already at its destination, so it finishes here, as does a transfer with no
  // retries left; `ended` is called for neither.
  if (!done_ || !memory) {
    Finish(cb);
    return;
  }
  done_ = false;  // until the file is written
  engine::FileStores::Instance().Store(destination, memory->TakeBytes(),
                                       [self = shared_from_this(), destination, cb](const engine::Status& status) {
                                         self->OnStored(status, destination, cb);
                                       });
  if (ended) ended();
}

void DownloadItem::OnStored(const engine::Status& status, const std::string& destination, const Completed& cb) {
  done_ = status.ok();
  if (!done_) {
    // The store's status code is kept and only the message gains the URL, so callers can still
    // tell the cause by code.
    last_failure_ = engine::Status(status.code(), engine::Format("{0}: {1}", GetDownloadUrl(key_), status.message()));
    engine::LogError("DownloadFile failed to store {0}: {1}", destination, LastError());
  }
  Finish(cb);
}

void DownloadItem::Finish(const Completed& cb) {
  // The version must be listed before cb runs, because the batch's completion step may write the
  // record at once.
  if (done_ && !hash_.empty()) UpdateCacedVersion(hash_, crc_);
  cb(shared_from_this());
}

std::uint64_t DownloadItem::CurrentSize() const {
  // A retry starts counting from zero while current_size_ keeps the earlier peak. After 600 bytes,
  // a retry at 100 still reports 600, so progress does not run backwards.
  return transfer_ ? std::max(current_size_, transfer_->downloadedBytes()) : current_size_;
}

void DownloadItem::ReportProgress() {
  if (transfer_) ReportProgress(*transfer_);
}

void DownloadItem::ReportProgress(const engine::WebRequest& request) {
  const float fraction = request.downloadProgress();
  const std::uint64_t received = request.downloadedBytes();
  const std::uint64_t expected = request.contentLength();
  OnDownLooadProgress(fraction, received, expected);
  engine::LogInfo("Download progress->{0} downloadedBytes->{1} length->{2}", fraction, received, expected);
}

void DownloadItem::OnDownLooadProgress(float percent, std::uint64_t compBytes, std::uint64_t totalBytes) {
  if (totalBytes != 0 && totalBytes != total_size_) {
    engine::LogWarning("Url->{0} init size->{1} real size->{2}", GetDownloadUrl(key_), total_size_, totalBytes);
  }
  percent_ = percent;
  current_size_ = std::max(current_size_, compBytes);
  // A length of 0 means the server gave none and leaves the size alone. Otherwise the new size
  // also decides the stall limit and the memory or file choice of a retry, and the warning above
  // stays quiet until the length changes again.
  if (totalBytes != 0) total_size_ = totalBytes;
}

}  // namespace Common::Utils
