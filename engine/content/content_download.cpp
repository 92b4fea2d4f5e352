// Download size, dependency download and cache clearing for the bundles that keys need.
#include "engine/content/content_system.h"

#include <deque>
#include <set>

#include "engine/content/bundle_cache.h"
#include "engine/content/bundle_store_queue.h"
#include "engine/content/content_paths.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/web/download_handlers.h"
#include "engine/web/web_request.h"

namespace engine {

// Null for a location without data or with data of another kind, which is how the code below tells
// bundles from other content. The pointer belongs to the location's data and must not outlive it.
const BundleRequestOptions* BundleOptionsOf(const ResourceLocation& location) {
  return dynamic_cast<const BundleRequestOptions*>(location.Data().get());
}

// Counts 0 for a bundle that is not fetched over the web or is already cached, else the full
// declared size. cachedNames is a shortcut: a name missing from it skips the cache lookup, and
// null means the cache is asked each time. A bundle without a usable version is counted in full.
std::int64_t BundleRequestOptions::ComputeSize(const ResourceLocation& location,
                                               const std::unordered_set<std::string>* cachedNames) const {
  if (!IsWebRequestPath(ContentSystem::Instance().TransformInternalId(location))) return 0;
  std::optional<Hash128> version = CacheVersion();
  const bool maybe_cached = !cachedNames || cachedNames->contains(bundleName);
  if (version && maybe_cached && BundleCache::Default().Has(bundleName, *version)) return 0;
  return bundleSize;
}

// Lists bundles in post-order, so if A depends on B the result is B, A. Locations are compared by
// primary key and internal id, not by pointer, so two objects for the same content count once.
std::vector<ResourceLocationPtr> ContentSystem::BundleDependencies(const std::vector<ContentKey>& keys) const {
  std::vector<ResourceLocationPtr> bundles;
  std::set<std::pair<std::string, std::string>> seen;
  std::function<void(const ResourceLocationPtr&, int)> visit = [&](const ResourceLocationPtr& location, int depth) {
    if (!location || depth > ContentCatalogData::kMaxDependencyDepth) return;
    // Recorded before its dependencies are visited, which also stops the walk from going round in
    // a cycle.
    if (!seen.insert({location->PrimaryKey(), location->InternalId()}).second) return;
    for (const ResourceLocationPtr& dep : location->Dependencies()) visit(dep, depth + 1);
    if (BundleOptionsOf(*location)) bundles.push_back(location);
  };
  for (const ContentKey& key : keys) {
    if (const auto* location = std::get_if<ResourceLocationPtr>(&key)) {
      visit(*location, 0);
    } else {
      // Takes every location of the key, whatever its type. A key that finds none adds nothing and
      // raises no error.
      for (const ResourceLocationPtr& location : Locate(std::get<std::string>(key), ResourceType::Any)) visit(location, 0);
    }
  }
  return bundles;
}

TypedOperationHandle<std::int64_t> ContentSystem::GetDownloadSizeAsync(const std::vector<ContentKey>& keys) {
  std::int64_t total = 0;
  // The names are read once for the whole list, so the cache is asked only about bundles whose
  // name it holds.
  const std::unordered_set<std::string> cached = BundleCache::Default().Names();
  for (const ResourceLocationPtr& bundle : BundleDependencies(keys)) total += BundleOptionsOf(*bundle)->ComputeSize(*bundle, &cached);
  return OperationHandle(Finished("Download size", std::make_shared<ValueResult<std::int64_t>>(total), true))
      .Convert<std::int64_t>();
}

namespace {
// One dependency download: the bundles still to fetch, the transfers, the stores, the byte counts.
// Each bundle is CRC-checked in memory as it arrives and then cached by a worker of `stores`, so
// the next transfer starts without waiting for the disk; the batch ends when every store did.
struct DownloadBatch {
  // Arrived bundles waiting for the disk before no more transfers start: bounds the bytes held.
  static constexpr std::size_t kMaxPendingStores = 32;

  // Holds copies of all a transfer and its store need, so the batch does not depend on the
  // locations it came from.
  struct Item {
    std::string url;
    std::string name;
    Hash128 version;
    std::uint32_t crc;
    std::int64_t size;
  };
  // Weak because the operation keeps the batch alive; a strong pointer back would form a cycle
  // that never frees either.
  std::weak_ptr<ContentOperation> operation;
  std::deque<Item> waiting;
  // Only ever appended to, so an index stays valid as the completion's argument and the store's
  // tag. The slot is emptied, not erased, once its bundle has been collected.
  std::vector<std::unique_ptr<WebRequest>> requests;
  std::vector<Item> items;  // per request
  std::vector<std::size_t> in_flight;  // the requests still running: Progress runs every frame
  BundleStoreQueue stores{BundleCache::Default()};
  bool collecting = false;  // a collection of finished stores is posted
  std::int64_t total = 0;
  // Declared sizes of ended transfers, failed ones included, so that progress still reaches the
  // total.
  std::int64_t done_bytes = 0;
  Status first_failure;

  // Each running transfer is capped at its declared size, so a larger body cannot push the sum
  // past the total. With a total of 300, one bundle of 100 done and 50 bytes received of another
  // 200, the result is 0.5.
  float Progress() const {
    std::int64_t received = done_bytes;
    for (std::size_t i : in_flight) {
      received += std::min<std::int64_t>(static_cast<std::int64_t>(requests[i]->downloadedBytes()), items[i].size);
    }
    return total > 0 ? static_cast<float>(static_cast<double>(received) / static_cast<double>(total)) : 0.0f;
  }

  // Fills free slots, and ends the batch when nothing is waiting, running or being stored. It is
  // called after each event that could change one of these.
  static void StartMore(const std::shared_ptr<DownloadBatch>& batch) {
    constexpr auto kSlots = static_cast<std::size_t>(ContentSystem::kMaxParallelDownloads);
    while (batch->in_flight.size() < kSlots && batch->stores.pending() < kMaxPendingStores && !batch->waiting.empty()) {
      Item item = std::move(batch->waiting.front());
      batch->waiting.pop_front();
      auto request = std::make_unique<WebRequest>(item.url);
      request->SetDownloadHandler(std::make_unique<BundleDownload>(item.crc, item.name));
      const std::size_t index = batch->requests.size();
      // The batch owns the request and the request owns this callback, so a strong pointer would
      // keep the batch alive through itself.
      std::weak_ptr<DownloadBatch> weak = batch;
      request->SetCompletion([weak, index](WebRequest& r) {
        if (auto b = weak.lock()) b->Finished(b, index, r);
      });
      // The request, its item and its in-flight index are all recorded before Send, because
      // Finished looks them up by index.
      batch->requests.push_back(std::move(request));
      batch->items.push_back(std::move(item));
      batch->in_flight.push_back(index);
      batch->requests.back()->Send();
    }
    if (batch->in_flight.empty() && batch->waiting.empty() && batch->stores.pending() == 0) batch->End();
  }

  // Frees the slot first so that StartMore can use it. A failed transfer does not stop the others:
  // its error is kept for the end and the queue goes on.
  void Finished(const std::shared_ptr<DownloadBatch>& self, std::size_t index, WebRequest& request) {
    std::erase(in_flight, index);
    done_bytes += items[index].size;
    if (request.IsNetworkError() || request.IsHttpError()) {
      if (first_failure.ok()) {
        first_failure = Status(request.failure().code(), Format("Bundle download of {0} failed: {1}", request.url(), request.error()));
      }
    } else {
      stores.Submit(index, items[index].name, items[index].version, request.downloadHandlerAs<BundleDownload>()->TakeBytes());
      CollectLater(self);
    }
    StartMore(self);
  }

  // Collects finished stores in the next frame, and in every frame after it while any are pending.
  void CollectLater(const std::shared_ptr<DownloadBatch>& self) {
    // At most one collection is posted at a time, however many transfers end before it runs.
    if (collecting) return;
    collecting = true;
    Engine::Current().PostCompletion([weak = std::weak_ptr<DownloadBatch>(self)] {
      if (auto b = weak.lock()) b->CollectStores(b);
    });
  }

  void CollectStores(const std::shared_ptr<DownloadBatch>& self) {
    // Cleared first, or the CollectLater call below would return without posting the next
    // collection.
    collecting = false;
    for (const BundleStoreQueue::Finished& store : stores.TakeFinished()) {
      requests[store.tag].reset();  // its bytes are cached now (not in its own completion: it runs there)
      if (!store.status.ok()) {
        const Item& item = items[store.tag];
        Fail(Status(store.status.code(), Format("Bundle download of {0} failed: cannot cache bundle {1}: {2}", item.url, item.name,
                                                store.status.message())));
      }
    }
    if (stores.pending() > 0) CollectLater(self);
    // Collecting lowers the pending count, which may let held-back transfers start. After the last
    // store, this call is what ends the batch.
    StartMore(self);
  }

  void Fail(Status failure) {
    // Only the first failure is kept and reported.
    if (first_failure.ok()) first_failure = std::move(failure);
  }

  // Does nothing if the operation was released or has already completed, so reaching it twice does
  // no harm.
  void End() {
    auto op = operation.lock();
    if (!op || !op->IsAlive() || op->IsDone()) return;
    op->Complete(std::make_shared<ValueResult<bool>>(first_failure.ok()), first_failure);
  }
};
}  // namespace

OperationHandle ContentSystem::DownloadDependenciesAsync(const std::vector<ContentKey>& keys, bool autoRelease) {
  auto op = std::make_shared<ContentOperation>("Download dependencies");
  OperationHandle handle(ContentOperation::Acquire(op));
  auto batch = std::make_shared<DownloadBatch>();
  batch->operation = op;
  // Sorts the bundles before any transfer starts. Local and cached ones are skipped; one that
  // cannot be fetched or stored marks the batch as failed, but the rest are still downloaded.
  for (const ResourceLocationPtr& bundle : BundleDependencies(keys)) {
    const BundleRequestOptions& options = *BundleOptionsOf(*bundle);
    std::string url = TransformInternalId(*bundle);
    std::optional<Hash128> version = options.CacheVersion();
    if (!IsWebRequestPath(url)) continue;                                              // a package or local file
    if (version && BundleCache::Default().Has(options.bundleName, *version)) continue;  // cached already
    if (!IsSecureUrl(url)) {
      batch->Fail(Status(StatusCode::io_error, "Refused to download " + url + ": content is fetched over HTTPS only"));
    } else if (!version || !BundleCache::IsValidName(options.bundleName)) {
      batch->Fail(Status(StatusCode::refused_path,
                         Format("Bundle {0} cannot be cached: its name '{1}' or version '{2}' is not valid", url, options.bundleName, options.hash)));
    } else if (BundleCache::Default().root().empty()) {
      batch->Fail(Status(StatusCode::io_error, "Bundle " + url + " cannot be downloaded: the bundle cache has no folder"));
    } else {
      batch->waiting.push_back({url, options.bundleName, *version, options.crc, options.bundleSize});
      batch->total += options.bundleSize;
    }
  }
  op->KeepAlive(batch);
  op->SetProgress([weak = std::weak_ptr<DownloadBatch>(batch)] {
    auto b = weak.lock();
    return b ? b->Progress() : 0.0f;
  });
  // Called only once the queue and total are complete. With nothing to download, the operation
  // completes inside this call.
  DownloadBatch::StartMore(batch);
  if (autoRelease) AutoRelease(handle);
  return handle;
}

TypedOperationHandle<bool> ContentSystem::ClearDependencyCacheAsync(const std::vector<ContentKey>& keys, bool autoRelease) {
  bool all = true;
  for (const ResourceLocationPtr& bundle : BundleDependencies(keys)) {
    // ClearName stands on the left of && so that it still runs for the remaining bundles after one
    // has failed.
    all = BundleCache::Default().ClearName(BundleOptionsOf(*bundle)->bundleName) && all;
  }
  OperationHandle handle(Finished("Clear dependency cache", std::make_shared<ValueResult<bool>>(all), all,
                                  all ? std::string() : "Some cached bundles could not be removed"));
  if (autoRelease) AutoRelease(handle);
  return handle.Convert<bool>();
}

}  // namespace engine
