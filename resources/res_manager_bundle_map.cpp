// ResManager: the bundle map (stable bundle name → catalog location) and the cull of bundle
// locations down to those that still need downloading.
#include "resources/res_manager.h"

#include <set>
#include <unordered_set>
#include <stdexcept>

#include "base/game_define.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_catalog.h"
#include "engine/content/content_paths.h"
#include "engine/content/provider_ids.h"
#include "engine/core/log.h"
#include "net/downloader.h"
#include "resources/bundle_names.h"

namespace Common::Utils {

namespace {
// Indexes bundle locations by stable name and works out which of them still have to be fetched.
// GetAssetBundleMap fills its map once, from a catalog text or from a loaded location map.
// CullAndConvertValidKeyList does not use that map: it walks the entries it is given, drops
// repeats and bundles already held, and wraps the rest as dependencies of a single key. Both take
// the hash from a location's bundle options and pass over locations that have none.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

const ResManager::AssetBundleMapType& ResManager::GetAssetBundleMap(const std::optional<std::string>& catalogText) {
  if (m_assetBundleMap) return *m_assetBundleMap;
  // The map is put in place before anything is parsed, so a throw below leaves it empty but
  // present, and the next call returns it without trying again.
  AssetBundleMapType& map = m_assetBundleMap.emplace();

  std::shared_ptr<const engine::ResourceLocationMap> source;
  if (catalogText) {
    engine::Result<engine::ContentCatalogData> data = engine::ContentCatalogData::Parse(*catalogText);
    std::string error = data.message();
    if (data) source = data->CreateLocator(&error);
    if (!source) throw std::runtime_error("GetAssetBundleMap: the text is not a catalog: " + error);
  } else {
    // Locators that are not location maps fail the cast and are passed over; the first that
    // succeeds is the source.
    for (const auto& locator : engine::ContentSystem::Instance().ResourceLocators()) {
      if ((source = std::dynamic_pointer_cast<const engine::ResourceLocationMap>(locator))) break;
    }
  }
  // The empty map is kept here too, so a call without text must come after a catalog has been
  // loaded.
  if (!source) return map;
  for (const auto& [key, locations] : source->Locations()) {
    if (!EndsWith(key, ".bundle")) continue;
    for (const engine::ResourceLocationPtr& location : locations) {
      const engine::BundleRequestOptions* options = location ? engine::BundleOptionsOf(*location) : nullptr;
      // Two locations that yield the same stable name share one entry, and the later one replaces
      // the earlier.
      if (options) map[Common::Extend::StableBundleName(key, options->hash)] = location;
    }
  }
  return map;
}

std::vector<engine::ContentKey> ResManager::CullAndConvertValidKeyList(const std::vector<engine::ResourceLocationMap::Entry>* locations,
                                                                       std::vector<engine::ResourceLocationPtr>& keyList) {
  keyList.clear();
  std::set<std::string> seen;
  const bool custom = Game::VersionInfo::CustomDownloader();
  // The cache's folders, read once: on a fresh install none, so no bundle costs a stat or a sweep.
  const std::unordered_set<std::string> cached = custom ? std::unordered_set<std::string>() : engine::BundleCache::Default().Names();
  if (locations) {
    for (const auto& entry : *locations) {
      for (const engine::ResourceLocationPtr& location : entry.second) {
        const engine::BundleRequestOptions* options = location ? engine::BundleOptionsOf(*location) : nullptr;
        if (!options) continue;
        const std::string name = Common::Extend::StableBundleName(location->PrimaryKey(), options->hash);
        if (!EndsWith(name, ".bundle")) continue;
        // A name is marked as seen before the download checks, so a bundle listed under several
        // keys is judged once, by its first location.
        if (!seen.insert(name).second) continue;
        if (custom) {
          const std::string address = Common::Extend::KeyedAssetsEx::TransformFunc(*location);
          // Only addresses that begin with "http" are remote; a bundle at a local file path needs
          // no download and is dropped.
          if (address.rfind("http", 0) != 0) continue;
          if (!engine::IsSecureUrl(address)) {
            engine::LogError("Refused to download {0}: remote content is fetched over HTTPS only", address);
            continue;
          }
          if (Downloader::IsUrlCached(address, options->hash, options->crc, options->bundleSize)) continue;
        } else {
          if (options->ComputeSize(*location, &cached) < 1) continue;
          // The folder name is known but the size check still asks for a download, so what is
          // cached under that name is cleared first. The cull therefore changes the cache as well
          // as reading it.
          if (cached.contains(options->bundleName)) engine::BundleCache::Default().ClearName(options->bundleName);
        }
        keyList.push_back(location);
      }
    }
  }
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  // Asking for the dependencies of this one location covers the whole list: with three bundles
  // left, the caller passes one key, not three. It is built even when the list is empty.
  auto update = std::make_shared<engine::BasicResourceLocation>("Update Res", content.RuntimePath() + "/settings.json",
                                                                engine::kFileDataProviderId, engine::ResourceType::TextAsset, keyList);
  return {engine::ContentKey(engine::ResourceLocationPtr(update))};
}

}  // namespace Common::Utils
