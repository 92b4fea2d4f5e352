// The ids of the built-in providers and the runtime properties the content system itself defines.
#pragma once

#include <string>

#include "engine/content/resource_type.h"

namespace engine {

// An asset inside a bundle; the location depends on the bundle's location. Ids of in-bundle asset
// providers contain "BundledAssetProvider" (tools look for that).
inline constexpr const char* kBundledAssetProviderId = "engine.BundledAssetProvider";
// A bundle: a package file, the bundle cache, or an HTTPS download.
inline constexpr const char* kAssetBundleProviderId = "engine.AssetBundleProvider";
// A plain file or HTTPS resource decoded as the requested type: texts, runtime settings, catalogs,
// any document.
inline constexpr const char* kFileDataProviderId = "engine.FileDataProvider";

// A file of the mounted content source tree (ContentSystem::MountSourceTree), by its key.
inline constexpr const char* kSourceTreeProviderId = "engine.SourceTreeProvider";

// Ids that catalogs and runtime settings written before the file provider took their place still
// name: each read the file provider's bytes as one type (ProviderOfStoredLocation maps them).
inline constexpr const char* kRetiredTextDataProviderId = "engine.TextDataProvider";
inline constexpr const char* kRetiredJsonAssetProviderId = "engine.JsonAssetProvider";
inline constexpr const char* kRetiredContentCatalogProviderId = "engine.ContentCatalogProvider";

struct ProviderAndType {
  std::string provider;
  ResourceType type;
};
// The provider and type a stored location (catalog entry, runtime settings) means today. A retired
// id gives the file provider with the type the retired provider decoded as: TextAsset for the text
// provider, ContentCatalog for the catalog provider, the stored type (Json for Any) for the JSON
// provider. Any other id comes back as it is.
ProviderAndType ProviderOfStoredLocation(std::string provider, ResourceType type);

// Runtime properties every internal id can use without anyone setting them.
inline constexpr const char* kRuntimePathProperty = "engine.ContentRuntimePath";      // ContentRuntimePath()
inline constexpr const char* kPersistentDataProperty = "engine.PersistentDataPath";  // the persistent data directory

}  // namespace engine
