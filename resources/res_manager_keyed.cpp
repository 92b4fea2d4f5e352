// ResManager: asynchronous loads, and the record-family requests answered from keyed records.
#include "resources/res_manager.h"

#include <utility>

namespace Common::Utils {

engine::OperationHandle ResManager::ALoadAsync(const std::string& path, const Owner& refer) {
  if (path.empty()) return {};
  engine::OperationHandle handle = engine::ContentSystem::Instance().LoadAssetAsync(path);
  CreateReference(handle, refer);
  return handle;
}

void ResManager::ALoadAsync(const std::string& path, const Owner& refer, HandleCallback action) {
  if (path.empty()) return;
  LuaAPI_ALoadSync(path, refer, std::move(action));
}

void ResManager::AInstantiateAsync(const std::string& path, const Owner& refer, HandleCallback action) {
  if (path.empty()) return;
  LuaAPI_AInstantiateSync(path, refer, std::move(action));
}

void ResManager::AInstantiateObjectAsync(const std::string& path, ObjectCallback action) {
  LuaAPI_AInstantiateObjectSync(path, std::move(action));
}

void ResManager::LuaAPI_ALoadSync(const std::string& path, const Owner& refer, HandleCallback action) {
  RequestRecord(path, refer, KeyedAssetLoadType::LoadAsset, KeyedCallback{std::move(action), nullptr});
}

void ResManager::LuaAPI_AInstantiateSync(const std::string& path, const Owner& refer, HandleCallback action) {
  RequestRecord(path, refer, KeyedAssetLoadType::LoadInstantiate, KeyedCallback{std::move(action), nullptr});
}

void ResManager::LuaAPI_AInstantiateObjectSync(const std::string& path, ObjectCallback action) {
  RequestRecord(path, Owner(StrNoRefer), KeyedAssetLoadType::LoadAssetInstantiate, KeyedCallback{nullptr, std::move(action)});
}

void ResManager::LuaAPI_AInstantiateObjectASync(const std::string& path, const Owner& refer, ObjectCallback action) {
  RequestRecord(path, refer, KeyedAssetLoadType::LoadAssetInstantiate, KeyedCallback{nullptr, std::move(action)});
}

void ResManager::RequestRecord(const std::string& path, const Owner& refer, KeyedAssetLoadType type, KeyedAssetInfo::Callback cb) {
  const RecordPtr* filed = m_dictKeyedAssetInfo.Lookup(path);
  // Asked before the record is copied: the answer reads the content system's operation, and those
  // reads need not wait for the copy's atomic count (nothing in between changes the answer).
  const bool done = filed && (*filed)->IsDone();
  // A copy: delivering below may run callbacks that change the key map.
  RecordPtr record = filed ? *filed : nullptr;
  const bool made = !record;
  if (made) {
    record = std::make_shared<KeyedAssetInfo>(path, std::move(cb));
    m_dictKeyedAssetInfo.Insert(record);
  }
  record->LoadType = type;
  CreateReference(record, refer);
  if (done) {
    record->DeliverNow(std::move(cb));
    return;
  }
  if (!made) record->CallBacks.push_back(std::move(cb));
  PushKeyedAssetInfo(path, record);
}

}  // namespace Common::Utils
