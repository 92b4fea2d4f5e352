// The bundle provider: opens the bundle a bundle location names.
//
// The address is the location's transformed internal id (ContentSystem::TransformInternalId):
//   * a file: read from inside the readable roots (package folder, bundle cache, added roots;
//     absolute paths elsewhere and ".." segments are refused), CRC-checked with the location's
//     BundleRequestOptions; done inside Provide. A file that fails to load is reported to the
//     content system's damaged-file hook; when its owner drops it, the location is transformed
//     again and the new address (the server's) is loaded instead;
//   * an "https://" URL: the default bundle cache's copy at <bundleName>/<hash> when it has one and
//     it passes the CRC check (done inside Provide; a damaged copy is deleted and fetched again);
//     otherwise a download, CRC-checked before it is cached or used, done in a later frame. A
//     bundle that fails the check is refused and never cached. "http://" is refused.
// The result is a LoadedAssetBundle; Release unloads the bundle.
#pragma once

#include <string>

#include "engine/content/provider_ids.h"
#include "engine/content/resource_provider.h"

namespace engine {

class AssetBundleProvider : public ResourceProvider {
 public:
  explicit AssetBundleProvider(std::string id = kAssetBundleProviderId) : ResourceProvider(std::move(id)) {}

  void Provide(const ProvideHandle& handle) override;
  void Release(const ResourceLocationPtr& location, const std::shared_ptr<ContentObject>& result) override;

 private:
  static void ProvideRemote(const ProvideHandle& handle, const std::string& address);
};

}  // namespace engine
