// KeyedAssetsEx::TransformFunc: where each bundle is read from — the package, a file the download
// manager holds, or the content server (over HTTPS only).
#include "resources/keyed_assets_ex.h"

#include "base/game_define.h"
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_paths.h"
#include "engine/core/log.h"
#include "net/downloader.h"
#include "resources/bundle_names.h"
#include "resources/res_manager.h"

namespace Common::Extend {

std::string KeyedAssetsEx::TransformFunc(const engine::ResourceLocation& location) {
  const engine::BundleRequestOptions* options = engine::BundleOptionsOf(location);
  if (!options) return location.InternalId();
  engine::LogInfo("Source Path->{0}", location.InternalId());

  const std::string name = StableBundleName(location.PrimaryKey(), options->hash);
  const std::string& base = Game::GameDefine::ASSETS_CDN_URL;
  const auto& map = Common::Utils::ResManager::Instance()->AssetBundleMap();
  bool local = false;
  if (auto found = map.find(name); found != map.end()) {
    const engine::BundleRequestOptions* packaged = engine::BundleOptionsOf(*found->second);
    local = (packaged && packaged->crc == options->crc) || base.empty();
  }

  std::string address;
  if (local) {
    address = engine::ContentSystem::Instance().RuntimePath() + "/" + name;
  } else {
    address = base + "/" + name;
    if (!base.empty() && !engine::IsSecureUrl(base)) {
      // Remote content carries scripts: it is fetched over HTTPS only, and nothing fetched from a
      // plain address is used. Providers refuse to fetch the address.
      engine::LogError("Refused content base URL {0}: remote content is fetched over HTTPS only", base);
    } else if (Game::VersionInfo::CustomDownloader() && Common::Utils::Downloader::IsUrlCached(address, options->hash, options->crc, options->bundleSize)) {
      address = Common::Utils::Downloader::GetUrlCachedPath(address, options->hash);
    }
  }
  engine::LogInfo("Redirect Path->{0}", address);
  return address;
}

}  // namespace Common::Extend
