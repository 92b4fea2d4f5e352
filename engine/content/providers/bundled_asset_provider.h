// The in-bundle asset provider: an asset inside the bundle its location depends on.
#pragma once

#include <memory>

#include "engine/content/asset_bundle.h"
#include "engine/content/provider_ids.h"
#include "engine/content/providers/byte_source_provider.h"

namespace engine {

// The bundle is the first dependency result that is an AssetBundleResource; without one the request
// fails with "Unable to load dependent bundle from location <location>". The bytes are the entry
// named by the request's transformed internal id (a sprite atlas reads its texture from the same
// bundle). Done inside Provide.
class BundledAssetProvider : public ByteSourceProvider {
 public:
  explicit BundledAssetProvider(std::string id = kBundledAssetProviderId) : ByteSourceProvider(std::move(id)) {}

  // The bundle of the first dependency result that is a bundle resource (that bundle may be absent);
  // nullptr when none is.
  static std::shared_ptr<AssetBundle> BundleFromDependencies(const std::vector<std::shared_ptr<ContentObject>>& results);

 protected:
  void FindBytes(const ProvideHandle& handle, BytesFound found) override;
};

}  // namespace engine
