// Asset reads from bundles.
#include "engine/content/providers/bundled_asset_provider.h"

namespace engine {

// Finds an asset's bytes inside the bundle that its location depends on. FindBytes takes the
// bundle from the dependency results, reads the entry named by the internal id, and hands over the
// bytes or the reason for failing before it returns.
std::shared_ptr<AssetBundle> BundledAssetProvider::BundleFromDependencies(const std::vector<std::shared_ptr<ContentObject>>& results) {
  for (const auto& result : results) {
    if (auto resource = std::dynamic_pointer_cast<AssetBundleResource>(result)) return resource->GetAssetBundle();
  }
  return nullptr;
}

void BundledAssetProvider::FindBytes(const ProvideHandle& handle, BytesFound found) {
  std::shared_ptr<AssetBundle> bundle = BundleFromDependencies(handle.DependencyResults());
  if (!bundle) {
    found(std::nullopt, "Unable to load dependent bundle from location " + handle.Location().ToString());
    return;
  }
  const std::string key = handle.InternalId();
  Result<std::vector<std::uint8_t>> bytes = bundle->ReadEntry(key);
  if (!bytes) {
    found(std::nullopt, bytes.message());
    return;
  }
  // The lambda shares ownership of the bundle, so the object still exists whenever a sibling is
  // read.
  SiblingReader siblings = [bundle](const std::string& name, std::string* why) { return bundle->ReadSibling(name, why); };
  found(SourcedBytes{std::move(*bytes), key, " in bundle " + bundle->name(), std::move(siblings), ""}, {});
}

}  // namespace engine
