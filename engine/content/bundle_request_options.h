// Bundle request options: the data a bundle location carries (version hash, CRC, name, size).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/content/bundle_cache.h"
#include "engine/content/resource_location.h"

namespace engine {

class BundleRequestOptions : public LocationData {
 public:
  // The bundle's version: 32 hexadecimal digits, the MD5 of the bundle file. The bundle cache keeps
  // each version apart (<cache root>/<bundleName>/<hash>/__data).
  std::string hash;
  // CRC-32 of the bundle file; 0 means "not checked".
  std::uint32_t crc = 0;
  // The bundle's name across versions ("scripts.bundle"): its folder in the bundle cache.
  std::string bundleName;
  // Size of the bundle file in bytes.
  std::int64_t bundleSize = 0;
  // Check the CRC of a cached copy too, not only of a download (on unless a catalog says otherwise).
  bool useCrcForCachedBundle = true;

  // The hash as a cache version; none when it is not 32 hexadecimal digits.
  std::optional<Hash128> CacheVersion() const { return Hash128::Parse(hash); }

  // The bytes of this bundle still to download when it is loaded from `location`: 0 when the
  // location's transformed internal id is not a web URL (a package or local file) or when the
  // default bundle cache already holds this version; bundleSize otherwise. Uses
  // ContentSystem::Instance() for the transform. `cachedNames`, when given, is BundleCache::Names()
  // of the default cache: a bundle whose name is not in it is not cached.
  std::int64_t ComputeSize(const ResourceLocation& location, const std::unordered_set<std::string>* cachedNames = nullptr) const;
};

// The location's bundle request options, or nullptr when its data is something else.
const BundleRequestOptions* BundleOptionsOf(const ResourceLocation& location);

}  // namespace engine
