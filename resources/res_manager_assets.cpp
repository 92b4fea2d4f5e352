// ResManager: the records of the built-in and bundle load path, and plain copies of assets.
#include "resources/res_manager.h"

#include "engine/core/log.h"

namespace Common::Utils {

namespace {
// The record's asset; without one, the line that says this build has no loader for it.
std::shared_ptr<engine::ContentObject> AssetOf(const AssetInfo& record, const char* operation) {
  if (!record.m_object) {
    engine::LogError("ResManager.{0} {1}: the built-in and bundle load path is not available in this build", operation, record.Path());
  }
  return record.m_object;
}
}  // namespace

AssetInfo* ResManager::GetAssetInfo(const std::string& path, const AssetInfo::Loaded& loaded) {
  if (path.empty()) {
    engine::LogError("[GetAssetInfo Error]null _path name!!!");
    if (loaded) loaded(nullptr);
    return nullptr;
  }
  std::unique_ptr<AssetInfo>& slot = _dicAssetInfo[path];
  if (!slot) slot = std::make_unique<AssetInfo>(path);
  slot->SetRefCount(slot->RefCount() + 1);
  return slot.get();
}

std::shared_ptr<engine::ContentObject> ResManager::Load(const std::string& path, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path);
  if (info) *info = record;
  return record ? AssetOf(*record, "Load") : nullptr;
}

void ResManager::LoadCoroutine(const std::string& path, const AssetInfo::Loaded& loaded, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path, loaded);
  if (info) *info = record;
  if (record && loaded) loaded(AssetOf(*record, "LoadCoroutine"));
}

void ResManager::LoadAsync(const std::string& path, const AssetInfo::Loaded& loaded, const ProgressCallback& progress, AssetInfo** info) {
  AssetInfo* record = GetAssetInfo(path, loaded);
  if (info) *info = record;
  if (!record) return;
  std::shared_ptr<engine::ContentObject> asset = AssetOf(*record, "LoadAsync");
  if (progress && !asset) progress(1.0f);
  if (loaded) loaded(std::move(asset));
}

std::shared_ptr<engine::ContentObject> ResManager::LoadInstantiate(const std::string& path) { return Instantiate(Load(path)); }

void ResManager::LoadCoroutineInstantiate(const std::string& path, const AssetInfo::Loaded& loaded) {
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
