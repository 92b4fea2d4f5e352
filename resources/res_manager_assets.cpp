// ResManager: the records of the built-in and bundle load path, their loads, and plain copies of assets.
#include "resources/res_manager.h"

#include "base/coroutine_controller.h"
#include "engine/core/log.h"

namespace Common::Utils {

// Keeps one record per path and draws the asset from it: Load asks for it at once, while
// LoadCoroutine and LoadAsync start a global task supplied by the record. The instantiating forms
// pass that asset to Instantiate, which clones it. Each load by path goes through GetAssetInfo
// first, so each request with a non-empty path raises the record's count, whether or not the asset
// is then found.
AssetInfo* ResManager::GetAssetInfo(const std::string& path, const AssetInfo::Loaded& loaded) {
  if (path.empty()) {
    engine::LogError("[GetAssetInfo Error]null _path name!!!");
    if (loaded) loaded(nullptr);
    return nullptr;
  }
  // Indexing leaves a null slot for a new path, filled just below. The record sits on the heap, so
  // the returned pointer survives a rehash of the map.
  std::unique_ptr<AssetInfo>& slot = _dicAssetInfo[path];
  if (!slot) slot = std::make_unique<AssetInfo>(path);
  slot->SetRefCount(slot->RefCount() + 1);
  return slot.get();
}

std::shared_ptr<engine::ContentObject> ResManager::Load(const std::string& path, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path);
  if (info) *info = record;
  return record ? record->AssetObject() : nullptr;
}

void ResManager::LoadCoroutine(const std::string& path, const AssetInfo::Loaded& loaded, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path, loaded);
  if (info) *info = record;
  // For an empty path GetAssetInfo has already given loaded its nullptr, so starting no task keeps
  // the callback to a single call.
  if (record) CoroutineController::StartGlobalTask(record->GetCoroutineObject(loaded));
}

void ResManager::LoadAsync(const std::string& path, const AssetInfo::Loaded& loaded, const ProgressCallback& progress, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path, loaded);
  if (info) *info = record;
  if (record) CoroutineController::StartGlobalTask(record->GetAsyncObject(loaded, progress));
}

std::shared_ptr<engine::ContentObject> ResManager::LoadInstantiate(const std::string& path) { return Instantiate(Load(path)); }

void ResManager::LoadCoroutineInstantiate(const std::string& path, const AssetInfo::Loaded& loaded) {
  // loaded is captured by value because the task may deliver after this call has returned.
  LoadCoroutine(path, [this, loaded](std::shared_ptr<engine::ContentObject> asset) { Instantiate(asset, loaded); });
}

void ResManager::LoadAsyncInstantiate(const std::string& path, const AssetInfo::Loaded& loaded, const ProgressCallback& progress) {
  LoadAsync(path, [this, loaded](std::shared_ptr<engine::ContentObject> asset) { Instantiate(asset, loaded); }, progress);
}

std::shared_ptr<engine::ContentObject> ResManager::Instantiate(const std::shared_ptr<engine::ContentObject>& obj,
                                                               const AssetInfo::Loaded& loaded) {
  if (!obj) {
    engine::LogError("Error: null Instantiate _obj");
    return nullptr;
  }
  std::shared_ptr<engine::ContentObject> copy = obj->Clone();
  if (!copy) {
    engine::LogError("Error: null Instantiate _retObj");
    return nullptr;
  }
  if (loaded) loaded(copy);
  return copy;
}

}  // namespace Common::Utils
