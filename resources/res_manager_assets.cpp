// ResManager: the records of the built-in and bundle load path.
#include "resources/res_manager.h"

#include "engine/core/log.h"

namespace Common::Utils {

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
  if (!record) return nullptr;
  if (!record->m_object) {
    engine::LogError("ResManager.Load {0}: the built-in and bundle load path is not available in this build", path);
  }
  return record->m_object;
}

}  // namespace Common::Utils
