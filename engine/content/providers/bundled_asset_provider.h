// The in-bundle asset provider: an asset inside the bundle its location depends on.
#pragma once

#include <memory>

#include "engine/content/asset_bundle.h"
#include "engine/content/provider_ids.h"
#include "engine/content/resource_provider.h"

namespace engine {

// The bundle is the first dependency result that is an AssetBundleResource; without one the request
// fails with "Unable to load dependent bundle from location <location>". The asset is the entry
// named by the request's transformed internal id, decoded as the requested type. Done inside Provide.
class BundledAssetProvider : public ResourceProvider {
 public:
  explicit BundledAssetProvider(std::string id = kBundledAssetProviderId) : ResourceProvider(std::move(id)) {}

  void Provide(const ProvideHandle& handle) override;

  // The bundle of the first dependency result that is a bundle resource (that bundle may be absent);
  // nullptr when none is.
  static std::shared_ptr<AssetBundle> BundleFromDependencies(const std::vector<std::shared_ptr<ContentObject>>& results);
};

}  // namespace engine
