// KeyedAssetInfo: the one load record per key behind the resource manager's record-family requests.
//
// A record holds the callbacks waiting for its next delivery, the handle of its latest load and the
// number of owner entries that hold it. Life of a record:
//   New      in the key map, no handle                       (a first request)
//   Queued   in the wait pool, no running load               (a request while not done)
//   Loading  handler valid, not done                         (ExecuteLoad, from ResManager::OnUpdate)
//   Done     handler valid and done; callbacks delivered      (completion, a later frame)
//   Released handle released, IsDone false                    (Release / ResManager::AUnloadAll)
// While Done, a new request is answered inside the request. Every start files its handle under the
// record itself (Owner::Shared(record)), so releasing the record releases every handle it made.
// Records are made and driven by ResManager; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/operation_handle.h"
#include "resources/owner.h"

namespace Common::Utils {

enum class KeyedAssetLoadType : std::int32_t {
  LoadAsset = 0,             // asynchronous load of the key's asset; callbacks get the handle
  LoadInstantiate = 1,       // tracked instantiation (no parent, not in world space); callbacks get the handle
  LoadAssetInstantiate = 2,  // asynchronous load; each callback gets a fresh plain copy of the asset
};

// One waiting callback of a record: it takes either the record's operation handle or the object the
// record delivers — for LoadAssetInstantiate a fresh plain copy of the loaded asset, made for this
// callback alone (nullptr otherwise, and when the load failed or the asset cannot be copied). An
// empty callback is skipped.
struct KeyedCallback {
  std::function<void(const engine::OperationHandle&)> handle;
  std::function<void(std::shared_ptr<engine::ContentObject>)> object;
};

class KeyedAssetInfo : public std::enable_shared_from_this<KeyedAssetInfo> {
 public:
  using Callback = KeyedCallback;

  // A record for `path` whose callback list holds `cb`, load type
  // LoadAsset, count 0, empty handle. `refer` is kept in Refer and read by nothing.
  KeyedAssetInfo(std::string path, Callback cb, Owner refer = {});
  KeyedAssetInfo(const KeyedAssetInfo&) = delete;
  KeyedAssetInfo& operator=(const KeyedAssetInfo&) = delete;

  // Fixed for the record's life: it is the record's key in ResManager's map.
  const std::string& Path() const { return path_; }
  const Owner& Refer() const { return refer_; }

  KeyedAssetLoadType LoadType = KeyedAssetLoadType::LoadAsset;
  // Callbacks waiting for the next delivery, in request order.
  std::vector<Callback> CallBacks;
  // The handle of the latest load; empty until the first start.
  engine::OperationHandle handler;

  std::int32_t RefCount() const { return ref_count_; }
  // The handle is valid and its operation has ended (succeeded or failed).
  bool IsDone() const { return handler.IsValid() && handler.IsDone(); }

  void IncrRefCount() { ++ref_count_; }
  // Lowers the count (not below 0); at 0, releases the record's handles if its load is done. A load
  // still running is not released: it completes, delivers, and stays filed under the record.
  void DecrRefCount();
  // ResManager::AUnload(record): releases every handle filed under the record.
  void Release();
  // Starts the load of the current load type (one start per call; a second start replaces handler).
  void ExecuteLoad();
  void LoadAssetAsync();
  void LoadInstantiateAsync();
  void LoadAssetInstantiateAsync();
  // Delivers to the waiting callbacks when handler is valid and done; callbacks added from inside a
  // callback wait for the next delivery. A callback that throws is logged as an exception line and
  // the remaining callbacks still run.
  void ExecuteCallback();
  // A request's callback while the record is done: delivered at once, after the callbacks still
  // waiting (as if queued, then ExecuteCallback), without queueing it when none waits.
  void DeliverNow(Callback cb);

  // This record as an owner (its handles are filed under it).
  Owner AsOwner() { return Owner::Shared(shared_from_this()); }

 private:
  // Stores the started handle, files it under the record and attaches the completion delivery.
  void Track(engine::OperationHandle handle);
  // One callback's delivery of `handle` (`copies`: an object callback gets a copy of the asset);
  // what it throws is logged.
  void Deliver(Callback& cb, const engine::OperationHandle& handle, bool copies) const;

  // First, beside the public fields: a request reads the count with them, in the same cache lines.
  std::int32_t ref_count_ = 0;
  std::string path_;
  Owner refer_;
};

}  // namespace Common::Utils
