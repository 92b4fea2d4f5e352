// KeyedAssetInfo: starting a record's load, delivering to its callbacks, counting its owners.
#include "resources/keyed_asset_info.h"

#include <exception>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "resources/res_manager.h"

namespace Common::Utils {

// Runs one keyed load and hands its outcome to the callbacks queued on the record. ExecuteLoad
// picks the request by LoadType, and Track stores its handle, subscribes to completion and
// registers the record as an owner with ResManager. Completion leads to ExecuteCallback, which
// empties the queue through Deliver. DecrRefCount gives the record back to ResManager.
KeyedAssetInfo::KeyedAssetInfo(std::string path, Callback cb, Owner refer) : path_(std::move(path)), refer_(std::move(refer)) {
  CallBacks.push_back(std::move(cb));
}

void KeyedAssetInfo::DecrRefCount() {
  if (ref_count_ > 0) {
    --ref_count_;
    if (ref_count_ > 0) return;
  }
  // Reached when the count drops to 0 or already was 0; a load still running is not released here.
  if (IsDone()) Release();
}

void KeyedAssetInfo::Release() { ResManager::Instance()->AUnload(AsOwner()); }

void KeyedAssetInfo::ExecuteLoad() {
  switch (LoadType) {
    case KeyedAssetLoadType::LoadInstantiate:
      LoadInstantiateAsync();
      break;
    case KeyedAssetLoadType::LoadAssetInstantiate:
      LoadAssetInstantiateAsync();
      break;
    default:
      LoadAssetAsync();
      break;
  }
}

void KeyedAssetInfo::LoadAssetAsync() { Track(engine::ContentSystem::Instance().LoadAssetAsync(path_)); }

void KeyedAssetInfo::LoadInstantiateAsync() {
  Track(engine::ContentSystem::Instance().InstantiateAsync(path_, nullptr, false, true).Untyped());
}

// Makes the same request as LoadAssetAsync; the difference comes in Deliver, which clones the
// asset.
void KeyedAssetInfo::LoadAssetInstantiateAsync() { Track(engine::ContentSystem::Instance().LoadAssetAsync(path_)); }

void KeyedAssetInfo::Track(engine::OperationHandle handle) {
  handler = handle;
  // The subscription does not keep the record alive. The record must already be held by a
  // shared_ptr, or this pointer is empty and completion delivers nothing.
  std::weak_ptr<KeyedAssetInfo> weak = weak_from_this();
  handle.OnCompleted([weak](const engine::OperationHandle&) {
    if (auto self = weak.lock()) self->ExecuteCallback();
  });
  ResManager::Instance()->CreateReference(handle, AsOwner());
}

void KeyedAssetInfo::ExecuteCallback() {
  if (!IsDone()) return;
  std::vector<Callback> callbacks;
  // Taken out before delivery, so a callback can queue new ones without disturbing the loop.
  callbacks.swap(CallBacks);
  // The handle may be replaced by a start from inside a callback; this delivery hands out this one.
  const engine::OperationHandle handle = handler;
  const bool copies = LoadType == KeyedAssetLoadType::LoadAssetInstantiate;
  for (Callback& cb : callbacks) Deliver(cb, handle, copies);
  // Keeps the list's storage for the next delivery unless a callback queued new ones.
  if (CallBacks.empty()) {
    callbacks.clear();
    CallBacks.swap(callbacks);
  }
}

void KeyedAssetInfo::DeliverNow(Callback cb) {
  // Joins the end of a waiting queue, so earlier callbacks are served first.
  if (!CallBacks.empty()) {
    CallBacks.push_back(std::move(cb));
    ExecuteCallback();
    return;
  }
  const engine::OperationHandle handle = handler;
  Deliver(cb, handle, LoadType == KeyedAssetLoadType::LoadAssetInstantiate);
}

void KeyedAssetInfo::Deliver(Callback& cb, const engine::OperationHandle& handle, bool copies) const {
  // Caught per callback, so one that throws does not keep the rest from running.
  try {
    if (cb.handle) {
      cb.handle(handle);
    } else if (cb.object) {
      // Only LoadAssetInstantiate yields an object, a separate clone per callback; other load
      // types pass nullptr here.
      const std::shared_ptr<engine::ContentObject> asset = copies ? handle.Result() : nullptr;
      cb.object(asset ? asset->Clone() : nullptr);
    }
  } catch (const std::exception& e) {
    engine::Log::Write(engine::LogKind::Exception, engine::Format("Keyed load callback of {0} failed: {1}", path_, e.what()));
  }
}

}  // namespace Common::Utils
