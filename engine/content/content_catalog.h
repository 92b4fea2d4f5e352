// Content catalogs: the JSON form that lists every key's locations, and the locator made from it.
//
//   { "locatorId": "catalog_1.0.0",
//     "version": "1.0.0",
//     "entries": [
//       { "key": "Assets/Res/Text/English.txt", "internalId": "Assets/Res/Text/English.txt",
//         "provider": "engine.BundledAssetProvider", "type": "TextAsset",
//         "dependencies": ["text_0123456789abcdef0123456789abcdef.bundle"] },
//       { "key": "text_0123456789abcdef0123456789abcdef.bundle",
//         "internalId": "{engine.ContentRuntimePath}/text_0123456789abcdef0123456789abcdef.bundle",
//         "provider": "engine.AssetBundleProvider", "type": "AssetBundle",
//         "bundle": { "hash": "0123456789abcdef0123456789abcdef", "crc": 305419896,
//                     "bundleName": "text.bundle", "bundleSize": 1234 } } ] }
//
// Each entry is one location of its key; a key may have several entries (several types). Members:
//   key, internalId, provider   texts, required (the key is the location's primary key)
//   type                        a ResourceTypeName; default "Any"
//   dependencies                keys of this catalog; each stands for that key's first entry
//   bundle                      BundleRequestOptions: hash (text), crc (0..4294967295), bundleName
//                               (text), bundleSize (0 or more), crcForCached (bool, default true)
//   locatorId, version          texts, optional (default "" and "")
// Unknown members are ignored. A dependency on a key that is not in the catalog, a dependency cycle
// or a chain deeper than kMaxDependencyDepth is an error.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/bundle_request_options.h"
#include "engine/content/resource_locator.h"
#include "engine/core/status.h"

namespace engine {

struct CatalogEntry {
  std::string key;
  std::string internalId;
  std::string provider;
  ResourceType type = ResourceType::Any;
  std::vector<std::string> dependencies;
  std::optional<BundleRequestOptions> bundle;
};

class ContentCatalogData {
 public:
  static constexpr int kMaxDependencyDepth = 32;

  std::string locatorId;
  std::string version;
  std::vector<CatalogEntry> entries;

  // Parses catalog text; invalid_data with the reason ("entry 3 (key 'x'): ...") when it is not a
  // valid catalog.
  static Result<ContentCatalogData> Parse(const std::string& text);
  // The catalog text: members in the order above, entries as they stand, two-space indents, a final
  // newline. The same data always gives the same bytes.
  std::string ToJson() const;
  // The same text, handed to `out` in pieces of at most 64 KiB as it is written, so a writer of a
  // large catalog need not hold the whole text.
  void WriteJson(const std::function<void(std::string_view)>& out) const;
  // The location map of the entries, keys in entry order; nullptr with a reason in *error when a
  // dependency is missing or cyclic.
  std::shared_ptr<ResourceLocationMap> CreateLocator(std::string* error = nullptr) const;
};

}  // namespace engine
