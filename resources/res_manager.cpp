// ResManager: construction, the wait pool's per-frame starts, and filing and releasing under owners.
#include "resources/res_manager.h"

#include <utility>

#include "base/build_settings.h"
#include "engine/content/provider_ids.h"
#include "engine/content/sprite_atlas_requests.h"

namespace Common::Utils {

// Starts queued record loads, a limited number per update, and keeps handles and records filed
// under owners until they are unloaded. PushKeyedAssetInfo feeds WaitPool, which OnUpdate drains
// from the front. The CreateReference overloads do the filing: a handle goes under its owner or
// into the global list, a record goes under its owner with its count raised. AUnload undoes both
// for one owner, while AUnloadAll walks the handle lists only and does not itself touch record
// entries or their counts.
std::string ResManager::KeyedAssetsCacheDataFolder() {
  return std::string("{") + engine::kPersistentDataProperty + "}/" + Game::BuildSettings::Current().content_cache_folder + "/";
}

ResManager::ResManager() = default;

// The subscribed callback captures this, so it must not outlive the manager.
ResManager::~ResManager() {
  if (atlas_subscription_ != 0) engine::SpriteAtlasRequests::Unsubscribe(atlas_subscription_);
}

void ResManager::Init() {
  _dicAssetInfo.clear();
  m_dictObjectAssets.clear();
  m_listGlobalAssets.clear();
  // A repeated Init keeps the existing subscription instead of adding a second one.
  if (atlas_subscription_ == 0) {
    atlas_subscription_ = engine::SpriteAtlasRequests::Subscribe(
        [this](const std::string& name, const engine::SpriteAtlasRequests::Deliver& deliver) { OnAltasRequested(name, deliver); });
  }
}

void ResManager::Reset() { WaitPool.clear(); }

void ResManager::OnUpdate() {
  for (int started = 0; started < kMaxStartsPerUpdate && !WaitPool.empty(); ++started) {
    // The record leaves the pool before its load starts, so the local pointer keeps it alive and
    // the start may queue more work.
    RecordPtr record = std::move(WaitPool.front());
    WaitPool.pop_front();
    record->ExecuteLoad();
  }
}

void ResManager::CreateReference(const engine::OperationHandle& handle, const Owner& refer) {
  if (refer.IsAbsent()) {
    m_listGlobalAssets.push_back(handle);
  } else {
    m_dictObjectAssets[refer].push_back(handle);
  }
}

void ResManager::CreateReference(const RecordPtr& record, const Owner& refer) {
  if (!record || refer.IsAbsent()) return;
  auto entry = m_dictReferAssetInfo.find(refer);
  if (entry == m_dictReferAssetInfo.end()) {
    // Reuses the map node that AUnload set aside, rekeyed for this owner, instead of allocating a
    // new one.
    if (spare_records_) {
      spare_records_.key() = refer;
      entry = m_dictReferAssetInfo.insert(std::move(spare_records_)).position;
    } else {
      entry = m_dictReferAssetInfo.try_emplace(refer).first;
    }
  }
  // A record filed twice under one owner is listed and counted twice: AUnload lowers it from 2 to
  // 1 and skips it, then reaches 0 at the second listing.
  entry->second.push_back(record);
  record->IncrRefCount();
}

bool ResManager::PushKeyedAssetInfo(const std::string& key, const RecordPtr& record) {
  (void)key;
  WaitPool.push_back(record);
  return true;
}

void ResManager::Release(const engine::OperationHandle& handle) { engine::ContentSystem::Instance().Release(handle); }

void ResManager::AUnload(const Owner& refer) {
  // Each list is taken out of its map before the walk: releasing may file or unload again.
  if (auto records = m_dictReferAssetInfo.find(refer); records != m_dictReferAssetInfo.end()) {
    auto entry = m_dictReferAssetInfo.extract(records);
    for (const RecordPtr& record : entry.mapped()) {
      record->DecrRefCount();
      // A record still counted is held by other entries, so it is the key's record and stays.
      if (record->RefCount() > 0) continue;
      RecordPtr keyed = m_dictKeyedAssetInfo.Find(record->Path());
      // The map may hold a different record under this path, so the count checked is that of the
      // record filed there.
      if (keyed && keyed->RefCount() <= 0) m_dictKeyedAssetInfo.Erase(record->Path());
    }
    entry.mapped().clear();
    spare_records_ = std::move(entry);
  }
  if (auto handles = m_dictObjectAssets.find(refer); handles != m_dictObjectAssets.end()) {
    std::vector<engine::OperationHandle> list = std::move(handles->second);
    m_dictObjectAssets.erase(handles);
    for (const engine::OperationHandle& handle : list) {
      if (handle.IsValid()) Release(handle);
    }
  }
}

void ResManager::AUnloadAll() {
  auto owners = std::move(m_dictObjectAssets);
  // A moved-from map has unspecified contents, so it is emptied explicitly before any release can
  // file into it again.
  m_dictObjectAssets.clear();
  for (auto& [owner, list] : owners) {
    for (const engine::OperationHandle& handle : list) {
      if (handle.IsValid()) Release(handle);
    }
  }
  auto global = std::move(m_listGlobalAssets);
  m_listGlobalAssets.clear();
  for (const engine::OperationHandle& handle : global) {
    if (handle.IsValid()) Release(handle);
  }
}

void ResManager::AUnloadUnused() { engine::ContentSystem::Instance().UnloadUnusedAssets(); }

}  // namespace Common::Utils
