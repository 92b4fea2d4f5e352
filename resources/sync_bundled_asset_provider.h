// SyncBundledAssetProvider: the asset of an in-bundle location, read inside the provide call from
// the bundle its (synchronously provided) dependency opened, as the engine's in-bundle provider reads
// it; only the id differs, so sync locations reach it.
#pragma once

#include "engine/content/providers/bundled_asset_provider.h"
#include "resources/sync_resource_location.h"

namespace Common::Extend {

class SyncBundledAssetProvider : public engine::BundledAssetProvider {
 public:
  SyncBundledAssetProvider() : engine::BundledAssetProvider(kSyncBundledAssetProviderId) {}
};

}  // namespace Common::Extend
