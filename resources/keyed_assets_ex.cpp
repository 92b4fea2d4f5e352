// KeyedAssetsEx: provider registration, location lookup, synchronous copies, synchronous loads.
#include "resources/keyed_assets_ex.h"

#include "base/game_define.h"
#include "engine/content/bundle_cache.h"
#include "engine/core/game_object.h"
#include "net/downloader.h"
#include "resources/sync_bundle_provider.h"
#include "resources/sync_bundled_asset_provider.h"
#include "resources/sync_resource_location.h"

namespace Common::Extend {

namespace {
// The message of a load that ended without a result.
std::string NullResult(const char* what, const std::string& key, const std::string& error) {
  std::string message = what + key;
  if (!error.empty()) message += " Exception: " + error;
  return message;
}

// Releases a failed synchronous load and raises its error: nothing of it is kept, so it cannot
// stand in for a later load of the key.
[[noreturn]] void Fail(const engine::OperationHandle& handle, std::string message) {
  handle.Release();
  throw SyncLoadError(message);
}

// The done handle of a synchronous load of an existing location, or a SyncLoadError.
engine::OperationHandle LoadThrough(const engine::ResourceLocationPtr& location, const std::string& key, engine::ResourceType type) {
  engine::OperationHandle handle =
      engine::ContentSystem::Instance().LoadAssetAsync(KeyedAssetsEx::CreateSyncResLocation(location), type);
  if (!handle.IsValid() || !handle.IsDone()) Fail(handle, "Sync LoadAsset failed to load in a sync way! " + key);
  if (!handle.Result()) Fail(handle, NullResult("Sync LoadAsset has null result ", key, handle.Error()));
  return handle;
}
}  // namespace

void KeyedAssetsEx::Init() {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  if (!content.GetProvider(kSyncBundledAssetProviderId)) content.AddProvider(std::make_shared<SyncBundledAssetProvider>());
  if (!content.GetProvider(kSyncBundleProviderId)) content.AddProvider(std::make_shared<SyncBundleProvider>());
  // The content cache folder is where the bundle cache keeps bundle versions (and where the
  // download manager keeps its files): both are read from there.
  engine::BundleCache::Default().SetRoot(Game::GameDefine::ASSET_CACHED_PATH());
}

void KeyedAssetsEx::InstallTransformFunc() {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  content.SetInternalIdTransform(&KeyedAssetsEx::TransformFunc);
  // The transform points at download-manager files; one that fails to load must not be trusted again.
  content.SetDamagedFileHook(&Common::Utils::Downloader::DropDamagedFile);
}

engine::ResourceLocationPtr KeyedAssetsEx::GetResourceLocation(const std::string& key, engine::ResourceType type) {
  std::vector<engine::ResourceLocationPtr> found;
  for (const auto& locator : engine::ContentSystem::Instance().ResourceLocators()) {
    if (locator->Locate(key, type, found)) return found.front();
  }
  return nullptr;
}

engine::ResourceLocationPtr KeyedAssetsEx::CreateSyncResLocation(const engine::ResourceLocationPtr& location) {
  if (!location || location->ProviderId().find("BundledAssetProvider") == std::string::npos) return location;
  auto copy = std::make_shared<SyncResourceLocation>(location, kSyncBundledAssetProviderId, std::vector<engine::ResourceLocationPtr>{});
  for (const engine::ResourceLocationPtr& dependency : location->Dependencies()) {
    if (dependency) {
      copy->AppendDependency(
          std::make_shared<SyncResourceLocation>(dependency, kSyncBundleProviderId, std::vector<engine::ResourceLocationPtr>{}));
    }
  }
  return copy;
}

std::shared_ptr<engine::ContentObject> KeyedAssetsEx::LoadAsset(const std::string& key, engine::ResourceType type,
                                                                const TrackHandle& trackHandle) {
  engine::ResourceLocationPtr location = GetResourceLocation(key, type);
  if (!location) return nullptr;
  engine::OperationHandle handle = LoadThrough(location, key, type);
  if (trackHandle) trackHandle(handle, Common::Utils::Owner(key));
  return handle.Result();
}

engine::OperationHandle KeyedAssetsEx::LoadAssetHandle(const std::string& key, engine::ResourceType type) {
  engine::ResourceLocationPtr location = GetResourceLocation(key, type);
  if (!location) return {};
  return LoadThrough(location, key, type);
}

engine::GameObject* KeyedAssetsEx::Instantiate(const std::string& key, engine::Transform* parent, bool instantiateInWorldSpace,
                                               const TrackHandle& trackHandle) {
  engine::ResourceLocationPtr location = GetResourceLocation(key, engine::ResourceType::ObjectTemplate);
  if (!location) return nullptr;
  engine::TypedOperationHandle<engine::GameObject> handle =
      engine::ContentSystem::Instance().InstantiateAsync(CreateSyncResLocation(location), parent, instantiateInWorldSpace, true);
  if (!handle.IsValid() || !handle.IsDone()) Fail(handle, "Sync Instantiate failed to finish! " + key);
  engine::GameObject* object = handle.Result();
  if (!object) Fail(handle, NullResult("Sync Instantiate has null result ", key, handle.Error()));
  if (trackHandle) trackHandle(handle, Common::Utils::Owner(key));
  return object;
}

}  // namespace Common::Extend
