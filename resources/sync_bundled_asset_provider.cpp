// SyncBundledAssetProvider: assets read from a synchronously provided bundle.
#include "resources/sync_bundled_asset_provider.h"

#include "engine/content/asset_bundle.h"

namespace Common::Extend {

// Reads an asset from the bundle that a dependency has already opened, all within the provide
// call. Each request gets a fresh InternalOp, so requests share no state through it, and Start
// completes the request once on either path.
void SyncBundledAssetProvider::Provide(const engine::ProvideHandle& provideHandle) { InternalOp().Start(provideHandle); }

std::shared_ptr<engine::AssetBundle> SyncBundledAssetProvider::InternalOp::LoadBundleFromDependecies(
    const std::vector<std::shared_ptr<engine::ContentObject>>& results) {
  return engine::BundledAssetProvider::BundleFromDependencies(results);
}

void SyncBundledAssetProvider::InternalOp::Start(const engine::ProvideHandle& provideHandle) {
  std::shared_ptr<engine::AssetBundle> bundle = LoadBundleFromDependecies(provideHandle.DependencyResults());
  if (!bundle) {
    provideHandle.Complete(nullptr, false, "Unable to load dependent bundle from location " + provideHandle.Location().ToString());
    // Returning here keeps the request from being completed a second time below.
    return;
  }
  std::string error;
  std::shared_ptr<engine::ContentObject> asset = bundle->LoadAsset(provideHandle.InternalId(), provideHandle.Type(), &error);
  // A null asset marks failure, and the text LoadAsset left in error goes with it.
  provideHandle.Complete(asset, asset != nullptr, error);
}

}  // namespace Common::Extend
