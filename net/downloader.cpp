// Downloader: building a batch, starting up to five transfers, and the batch's completion steps.
#include "net/downloader.h"

#include <set>

#include "base/build_settings.h"
#include "base/coroutine_controller.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Common::Utils {

// The leading slash is needed: GetCachePath appends an item's path directly to the persistent data
// path.
std::string Downloader::CachedDir() { return "/" + Game::BuildSettings::Current().content_cache_folder; }

std::string Downloader::CachedFile() {
  return engine::Engine::Current().application().persistentDataPath + CachedDir() + "/CachedFiles.txt";
}

DownloadResult Downloader::CreateDownload(const std::vector<ItemPtr>& downloadItems) {
  auto batch = std::make_shared<Downloader>();
  CachedMap& record = CachedList();
  std::set<std::string> keys_in_batch;
  for (const ItemPtr& p : downloadItems) {
    if (!p) continue;
    // The default must be set before GetCachePath is used for this item, since the path is part of
    // its result.
    if (p->Path().empty()) p->SetPath(CachedDir());
    if (!p->StaysInsideCache()) {
      engine::LogError("Download refused: the key {0} with hash {1} would leave the cache folder", p->Key(), p->Hash());
      if (batch->failure_.ok()) {
        batch->failure_ = engine::Status(engine::StatusCode::refused_path,
                                         engine::Format("refused {0}: the key or hash {1} would leave the cache folder", p->Key(), p->Hash()));
      }
      // A refused item goes straight to the done list, because total_count_ includes it and IsDone
      // compares the two.
      batch->done_.push_back(p);
      ++batch->refused_;
      continue;
    }
    if (!keys_in_batch.insert(p->Key()).second) {
      engine::LogWarning("Download of {0} asked twice in one batch; it is fetched once", p->Key());
      continue;
    }
    if (ItemPtr* found = record.Find(p->Key())) {
      // The recorded item is queued in place of the caller's, since it holds the list of versions
      // on disk. The caller's own object is then not updated by the download.
      ItemPtr& r = *found;
      std::string off_disk;
      if (!r->IsVersionOnDisk(p->Hash(), p->Crc(), p->TotalSize(), &off_disk)) {
        if (!off_disk.empty()) engine::LogWarning("{0}", off_disk);  // once, where the fetch is decided
        r->UpdateItem(p->Path(), p->Hash(), p->Crc(), p->TotalSize());
        batch->queued_.push_back(r);
      }
    } else {
      // A new item enters the record before its transfer. Until it succeeds its done flag is
      // false, so it does not count as cached.
      record.Set(p->Key(), p);
      batch->queued_.push_back(p);
    }
    batch->total_size_ += p->TotalSize();
  }
  batch->downloading_.clear();
  // The order matters: Reset counts the filled queue, MakeFoldersAhead reads it, and only then
  // does StartNextDownloadItem begin to empty it.
  batch->Reset();
  batch->MakeFoldersAhead();
  batch->StartNextDownloadItem();
  if (!batch->IsDone()) CoroutineController::StartGlobalTask(ReportProgressEachFrame(batch));
  return DownloadResult(batch);
}

void Downloader::Reset() {
  aborted_ = refused_ > 0;
  success_count_ = 0;
  failed_count_ = refused_;
  total_count_ = static_cast<int>(queued_.size()) + refused_;
  if (aborted_) {
    // A refused item fails the batch like a failed transfer: nothing else is fetched.
    failed_count_ += static_cast<int>(queued_.size());
    for (ItemPtr& queued : queued_) done_.push_back(queued);
    queued_.clear();
  }
}

void Downloader::MakeFoldersAhead() {
  std::vector<std::string> files;
  for (const ItemPtr& item : queued_) {
    // Without a hash an item has no file of its own in the cache, so no folder is made for it.
    if (!item->Hash().empty()) files.push_back(item->GetCachePath(item->Hash()));
  }
  if (!files.empty()) folders_ = std::make_unique<DownloadFolders>(std::move(files));
}

std::uint64_t Downloader::CurrentSize() const {
  std::uint64_t sum = 0;
  // An item is in one of these four lists at a time, so its bytes are counted once as it moves
  // along.
  for (const auto& item : queued_) sum += item->CurrentSize();
  for (const auto& item : downloading_) sum += item->CurrentSize();
  for (const auto& item : storing_) sum += item->CurrentSize();
  for (const auto& item : done_) sum += item->CurrentSize();
  return sum;
}

void Downloader::StartNextDownloadItem() {
  if (DoneCount() < total_count_ && !queued_.empty()) {
    auto self = shared_from_this();
    // StartDownload may complete an item at once and so re-enter this method. The item is
    // therefore popped and listed before the call, and the limits are tested again on each pass.
    while (static_cast<int>(downloading_.size()) < DownloadCount && static_cast<int>(storing_.size()) < MaxStoringCount &&
           !queued_.empty()) {
      ItemPtr item = queued_.front();
      queued_.pop_front();
      downloading_.push_back(item);
      // The callbacks hold the batch, so it lives until its transfers end even if the caller drops
      // the result.
      item->StartDownload([self](const ItemPtr& done) { self->DownLoadItemCompleted(done); },
                          [self, item] { self->TransferEnded(item); });
    }
  } else if (DoneCount() >= total_count_) {
    // Destroying the folders object asks its thread to stop and joins it, so this waits for the
    // folder in hand.
    folders_.reset();
    engine::LogInfo("Download Completed!!");
    engine::LogInfo("Download Succees Count->{0}!!", success_count_);
    engine::LogInfo("Download Failed Count->{0}!!", failed_count_);
  }
}

void Downloader::TransferEnded(const ItemPtr& item) {
  std::erase(downloading_, item);
  storing_.push_back(item);
  if (!aborted_) StartNextDownloadItem();
}

void Downloader::DownLoadItemCompleted(const ItemPtr& item) {
  // A streamed or failed item is still in downloading_, one received into memory has moved to
  // storing_; erasing from both covers either case.
  std::erase(downloading_, item);
  std::erase(storing_, item);
  if (item->IsDone()) {
    ++success_count_;
    record_pending_ = true;
    engine::LogInfo("Download Item Success!!");
  } else {
    aborted_ = true;
    folders_.reset();  // nothing more is fetched
    ++failed_count_;
    engine::LogInfo("Download Item Failed!!");
    if (failure_.ok()) failure_ = item->LastFailure().ok() ? engine::Status(engine::StatusCode::io_error, item->Key() + ": failed") : item->LastFailure();
  }
  // Must come before SaveRecordWhenDue: the last item has to be counted for IsDone to make the
  // final write due at once.
  done_.push_back(item);
  // After a failure the running transfers may finish, and the queue is given up when the last one
  // leaves. With 3 items queued and 4 still running, the 3 are counted as failed only after those
  // 4.
  if (aborted_ && downloading_.empty()) {
    failed_count_ += static_cast<int>(queued_.size());
    for (ItemPtr& queued : queued_) done_.push_back(queued);
    queued_.clear();
  }
  SaveRecordWhenDue();
  if (aborted_ && !downloading_.empty()) return;
  StartNextDownloadItem();
}

engine::Task Downloader::ReportProgressEachFrame(std::shared_ptr<Downloader> self) {
  // The task's own shared pointer keeps the batch alive between frames.
  while (!self->IsDone()) {
    co_await engine::NextFrame();
    for (const ItemPtr& item : self->downloading_) item->ReportProgress();
  }
}

bool Downloader::RecordDue() const {
  const auto interval = std::chrono::duration<double>(RecordInterval);
  // After a write at 10.0 s, a success at 10.2 s is not due until 10.5 s unless it completes the
  // batch.
  return !record_written_ || IsDone() || std::chrono::steady_clock::now() - record_written_at_ >= interval;
}

void Downloader::SaveRecord() {
  record_pending_ = false;
  record_written_ = true;
  record_written_at_ = std::chrono::steady_clock::now();
  SerializationCachedFile();
}

void Downloader::SaveRecordWhenDue() {
  if (!record_pending_) return;
  if (RecordDue()) {
    SaveRecord();
    return;
  }
  // One waiting task is enough: successes at 10.1, 10.2 and 10.3 s all go out with its single
  // write.
  if (record_waiting_) return;
  record_waiting_ = true;
  CoroutineController::StartGlobalTask(SaveRecordLater(shared_from_this()));
}

engine::Task Downloader::SaveRecordLater(std::shared_ptr<Downloader> self) {
  // The lambda may refer to self because the parameter lives in the coroutine's frame for the
  // whole wait.
  co_await engine::WaitUntil([&self] { return self->RecordDue(); });
  self->record_waiting_ = false;
  // Another completion may have written the record before this task resumed, so it checks that
  // something is still unsaved.
  if (self->record_pending_) self->SaveRecord();
}

bool Downloader::IsUrlCached(const std::string& url, const std::string& hash, std::uint32_t crc, std::int64_t size) {
  const ItemPtr* item = CachedList().Find(DownloadItem::GetUrlCachedKey(url));
  // Negative sizes are mapped to 0 first; cast directly, -1 would become a huge size that no file
  // matches.
  return item && (*item)->IsVersionOnDisk(hash, crc, size > 0 ? static_cast<std::uint64_t>(size) : 0);
}

bool Downloader::DropDamagedFile(const std::string& path) {
  for (auto& [key, item] : CachedList()) {
    // Iterates over a copy because DropCachedVersion takes the hash by reference and erases it
    // from the item's own list.
    for (const std::string& hash : std::vector<std::string>(item->CachedHash())) {
      if (item->GetCachePath(hash) != path) continue;
      engine::LogWarning("Cached file {0} of {1} is unreadable or damaged; it leaves the download record and is fetched again",
                         path, key);
      item->DropCachedVersion(hash);
      SerializationCachedFile();
      return true;
    }
  }
  return false;
}

std::string Downloader::GetUrlCachedPath(const std::string& url, const std::string& hash) {
  const ItemPtr* item = CachedList().Find(DownloadItem::GetUrlCachedKey(url));
  // A URL missing from the record comes back unchanged. For a known one the path is only composed;
  // neither the version nor the file is checked.
  return item ? (*item)->GetCachePath(hash) : url;
}

float DownloadResult::Percent() const {
  std::uint64_t total = TotalSize();
  if (total == 0) return IsDone() ? 1.0f : 0.0f;
  // Divides as doubles because a float holds whole numbers exactly only up to 16,777,216.
  return static_cast<float>(static_cast<double>(CurrentSize()) / static_cast<double>(total));
}

}  // namespace Common::Utils
