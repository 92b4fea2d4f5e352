// SyncBundleProvider: opens the bundle of a bundle location inside the provide call, from local
// files only — the package, the content cache, a file the download manager holds — never the network.
//
// Where it reads, by the location's address (the redirect transform's text, resolved):
//   * a file (or, on Android, a "jar:" path): that file, CRC-checked with the location's options;
//   * a web URL: the content cache's copy of that bundle version (<cache>/<bundle name>/<hash>/__data,
//     CRC-checked), else the package's copy under its stable name (<runtime path>/<stable name>).
// Every file is confined to the package and the content cache: an address that would reach outside
// them is refused with "Refused bundle path <path>: <reason>". With no bundle it logs
// "the bundle failed <path>" and the request fails.
#pragma once

#include <memory>
#include <string>

#include "engine/content/asset_bundle.h"
#include "engine/content/providers/asset_bundle_provider.h"
#include "resources/sync_resource_location.h"

namespace Common::Extend {

class SyncBundleProvider : public engine::AssetBundleProvider {
 public:
  // Reads the content cache folder and the runtime path of the current run.
  SyncBundleProvider();

  // The content cache folder (persistent data + "/" + cache folder name) and the runtime path.
  const std::string CachedPath;
  const std::string LocalPath;

  // Throws std::invalid_argument("location") for an absent location; warns for an absent bundle.
  void Release(const engine::ResourceLocationPtr& location, const std::shared_ptr<engine::ContentObject>& asset) override;
  void Provide(const engine::ProvideHandle& provideHandle) override;

  class SyncAssetBundleResource : public engine::AssetBundleResource,
                                  public std::enable_shared_from_this<SyncAssetBundleResource> {
   public:
    // `provider` gives the folders; it is read only while Start runs.
    explicit SyncAssetBundleResource(const SyncBundleProvider& provider) : provider_(&provider) {}
    std::shared_ptr<engine::AssetBundle> GetAssetBundle() const override { return bundle_; }
    // Opens the bundle and completes the request with this resource (success when it opened).
    void Start(const engine::ProvideHandle& provideHandle);
    // Unloads the bundle and forgets it.
    void Unload();

   private:
    std::shared_ptr<engine::AssetBundle> bundle_;
    const SyncBundleProvider* provider_;
  };
};

}  // namespace Common::Extend
