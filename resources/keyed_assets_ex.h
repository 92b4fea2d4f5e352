// KeyedAssetsEx: synchronous loads by key through the keyed content system, and the redirect
// transform that decides where every bundle is read from.
//
// A synchronous load finds the key's location, copies it so that the asset and each bundle it
// depends on name the synchronous providers (SyncBundledAssetProvider, SyncBundleProvider: both
// finish inside their provide call, reading local files only) and hands the copy to the ordinary
// load; the handle is therefore done when the load returns. The copies hash like the locations
// they copy, so a synchronous and an ordinary load of one key and type share one operation.
//
// Failures raise SyncLoadError:
//   "Sync LoadAsset has null result <key>[ Exception: <error>]"   the load ended without an asset
//   "Sync LoadAsset failed to load in a sync way! <key>"           it did not end within the call
//   "Sync Instantiate has null result <key>[ Exception: <error>]" / "Sync Instantiate failed to finish! <key>"
// A key without a location of the requested type is not a failure: the result is absent. A failed
// load releases its operation before raising, so nothing of it is kept and a later load of the key
// starts afresh.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/content_system.h"
#include "engine/content/operation_handle.h"
#include "engine/content/resource_location.h"
#include "resources/owner.h"
#include "resources/sync_load_error.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Common::Extend {

class KeyedAssetsEx {
 public:
  // Called with a successful load's handle and the key (as an owner text); ResManager files the
  // handle under it.
  using TrackHandle = std::function<void(const engine::OperationHandle&, const Common::Utils::Owner&)>;

  // Registers one SyncBundledAssetProvider, then one SyncBundleProvider, with the content system
  // (once per content system), and makes the content cache folder the default bundle cache's root
  // (when it has none) and a folder providers may read.
  static void Init();
  // Installs TransformFunc as the content system's internal-id transform, and the download
  // manager's damaged-file hook (a cached file that fails to load leaves its record).
  static void InstallTransformFunc();
  // The redirect transform: a bundle location's address in the package, the download cache or on
  // the content server; any other location's internal id unchanged. Logs "Source Path->" and
  // "Redirect Path->" for bundles.
  static std::string TransformFunc(const engine::ResourceLocation& location);

  // The first location of the first loaded locator that knows the key for the type; nullptr.
  static engine::ResourceLocationPtr GetResourceLocation(const std::string& key, engine::ResourceType type);
  // The synchronous copy of an in-bundle asset location (provider id containing
  // "BundledAssetProvider"); any other location unchanged.
  static engine::ResourceLocationPtr CreateSyncResLocation(const engine::ResourceLocationPtr& location);

  // The asset (nullptr when the key has no location of the type); on success trackHandle(handle, key).
  static std::shared_ptr<engine::ContentObject> LoadAsset(const std::string& key, engine::ResourceType type,
                                                          const TrackHandle& trackHandle);
  // The done handle (empty when the key has no location of the type); the caller files it.
  static engine::OperationHandle LoadAssetHandle(const std::string& key, engine::ResourceType type);
  // A tracked instantiation under parent (releasing the handle destroys the object); nullptr when
  // the key has no object-template location; on success trackHandle(handle, key).
  static engine::GameObject* Instantiate(const std::string& key, engine::Transform* parent, bool instantiateInWorldSpace,
                                         const TrackHandle& trackHandle);

  template <typename T>
  static typename engine::OperationResultOf<T>::Type LoadAsset(const std::string& key, const TrackHandle& trackHandle) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      return Instantiate(key, nullptr, false, trackHandle);
    } else {
      return engine::OperationResultOf<T>::From(LoadAsset(key, engine::ResourceTypeOf<T>(), trackHandle));
    }
  }
  template <typename T>
  static engine::TypedOperationHandle<T> LoadAsset(const std::string& key) {
    return LoadAssetHandle(key, engine::ResourceTypeOf<T>()).template Convert<T>();
  }
};

}  // namespace Common::Extend
