// ResManager: synchronous loads and instantiations, filed under their key or the caller's owner.
#include "resources/res_manager.h"

namespace Common::Utils {

// Runs loads and instantiations inside the call through KeyedAssetsEx and files the resulting
// handles with CreateReference. The forms that take only a key pass a callback, which captures
// this and files the handle under the owner it is given. The form that takes an owner gets the
// handle back and files it itself. The three script-facing loaders differ only in the asset type
// they fix.
Common::Extend::KeyedAssetsEx::TrackHandle ResManager::TrackUnderKey() {
  return [this](const engine::OperationHandle& handle, const Owner& key) { CreateReference(handle, key); };
}

std::shared_ptr<engine::ContentObject> ResManager::ALoadSyncEx(const std::string& key, engine::ResourceType type) {
  return Common::Extend::KeyedAssetsEx::LoadAsset(key, type, TrackUnderKey());
}

engine::OperationHandle ResManager::ALoadSyncEx(const std::string& path, engine::ResourceType type, const Owner& refer) {
  engine::OperationHandle handle = Common::Extend::KeyedAssetsEx::LoadAssetHandle(path, type);
  // Filing comes after the load, so a load that throws leaves nothing new under refer.
  CreateReference(handle, refer);
  return handle;
}

engine::GameObject* ResManager::AInstantiateSyncEx(const std::string& key, engine::Transform* parent, bool instantiateInWorldSpace) {
  return Common::Extend::KeyedAssetsEx::Instantiate(key, parent, instantiateInWorldSpace, TrackUnderKey());
}

engine::TypedOperationHandle<engine::SpriteAtlas> ResManager::LuaAPI_LoadSpriteAltasSync(const std::string& path, const Owner& refer) {
  return ALoadSyncEx<engine::SpriteAtlas>(path, refer);
}

engine::TypedOperationHandle<engine::Material> ResManager::LuaAPI_LoadMaterialSync(const std::string& path, const Owner& refer) {
  return ALoadSyncEx<engine::Material>(path, refer);
}

engine::TypedOperationHandle<engine::Texture> ResManager::LuaAPI_LoadTextureSync(const std::string& path, const Owner& refer) {
  return ALoadSyncEx<engine::Texture>(path, refer);
}

}  // namespace Common::Utils
