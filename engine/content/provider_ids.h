// The ids of the built-in providers and the runtime properties the content system itself defines.
#pragma once

namespace engine {

// An asset inside a bundle; the location depends on the bundle's location. Ids of in-bundle asset
// providers contain "BundledAssetProvider" (tools look for that).
inline constexpr const char* kBundledAssetProviderId = "engine.BundledAssetProvider";
// A bundle: a package file, the bundle cache, or an HTTPS download.
inline constexpr const char* kAssetBundleProviderId = "engine.AssetBundleProvider";
// A plain file or HTTPS resource as a text asset.
inline constexpr const char* kTextDataProviderId = "engine.TextDataProvider";
// A plain file or HTTPS resource read as JSON: runtime settings, a catalog's data, any document.
inline constexpr const char* kJsonAssetProviderId = "engine.JsonAssetProvider";
// A catalog file or HTTPS resource, loaded as a resource locator.
inline constexpr const char* kContentCatalogProviderId = "engine.ContentCatalogProvider";

// A file of the mounted content source tree (ContentSystem::MountSourceTree), by its key.
inline constexpr const char* kSourceTreeProviderId = "engine.SourceTreeProvider";

// Runtime properties every internal id can use without anyone setting them.
inline constexpr const char* kRuntimePathProperty = "engine.ContentRuntimePath";      // ContentRuntimePath()
inline constexpr const char* kPersistentDataProperty = "engine.PersistentDataPath";  // the persistent data directory

}  // namespace engine
