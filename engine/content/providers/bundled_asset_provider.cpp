// Asset loads from bundles.
#include "engine/content/providers/bundled_asset_provider.h"

namespace engine {

std::shared_ptr<AssetBundle> BundledAssetProvider::BundleFromDependencies(const std::vector<std::shared_ptr<ContentObject>>& results) {
  for (const auto& result : results) {
    if (auto resource = std::dynamic_pointer_cast<AssetBundleResource>(result)) return resource->GetAssetBundle();
  }
  return nullptr;
}

void BundledAssetProvider::Provide(const ProvideHandle& handle) {
  std::shared_ptr<AssetBundle> bundle = BundleFromDependencies(handle.DependencyResults());
  if (!bundle) {
    handle.Complete(nullptr, false, "Unable to load dependent bundle from location " + handle.Location().ToString());
    return;
  }
  std::string error;
  std::shared_ptr<ContentObject> asset = bundle->LoadAsset(handle.InternalId(), handle.Type(), &error);
  handle.Complete(asset, asset != nullptr, error);
}

}  // namespace engine
