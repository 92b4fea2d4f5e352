// SyncBundledAssetProvider: the asset of an in-bundle location, read inside the provide call from
// the bundle its (synchronously provided) dependency opened.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/providers/bundled_asset_provider.h"
#include "resources/sync_resource_location.h"

namespace Common::Extend {

class SyncBundledAssetProvider : public engine::BundledAssetProvider {
 public:
  SyncBundledAssetProvider() : engine::BundledAssetProvider(kSyncBundledAssetProviderId) {}

  void Provide(const engine::ProvideHandle& provideHandle) override;

  class InternalOp {
   public:
    // Fails with "Unable to load dependent bundle from location <location>" without a bundle;
    // otherwise completes with the asset named by the internal id (success when present).
    void Start(const engine::ProvideHandle& provideHandle);
    // The bundle of the first dependency result that is a bundle resource (that bundle may be
    // absent); nullptr when none is.
    static std::shared_ptr<engine::AssetBundle> LoadBundleFromDependecies(
        const std::vector<std::shared_ptr<engine::ContentObject>>& results);
  };
};

}  // namespace Common::Extend
