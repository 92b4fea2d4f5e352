// Catalog updates: which content server a loaded catalog is kept up to date from, and how its hash reads.
//
// The runtime settings (runtime_settings.h) tie catalogs to a server. Each settings entry of the file
// provider and type TextAsset whose internal id ends in ".hash" is a remote hash location: a text
// holding the lower-case hexadecimal MD5 of the remote catalog, which sits at the same internal id
// with ".hash" replaced by ".json". A loaded catalog (a locator with an Origin) is tied to a remote hash location
// when
//   - it was read from a catalog entry of the settings that comes after that hash entry (and before
//     the next one): the built-in catalog, which the server's catalog supersedes; or
//   - the file name of the address it was read from is the remote catalog's file name: the remote
//     catalog itself, or a copy kept under its own name (a download cache).
// Addresses are compared as the content system resolves them (ContentSystem::TransformInternalId).
//
// ContentSystem::CheckForCatalogUpdates and ContentSystem::UpdateCatalogs work on these ties.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/resource_location.h"
#include "engine/content/resource_locator.h"
#include "engine/content/runtime_settings.h"

namespace engine {

class ContentSystem;

// Where a tied catalog's newer version is found.
struct CatalogUpdateSource {
  ResourceLocationPtr hash;     // the settings' remote hash location (a TextAsset)
  ResourceLocationPtr catalog;  // the remote catalog, read by the file provider as a ContentCatalog
};

// The update source the settings tie `locator` to; none when it has no origin or is not tied.
std::optional<CatalogUpdateSource> FindCatalogUpdateSource(const ContentSystem& content, const RuntimeSettings& settings,
                                                           const ResourceLocator& locator);

// A catalog hash as a server holds it: blanks and line ends around it dropped, letters in lower
// case. None when what remains is not 32 hexadecimal digits.
std::optional<std::string> ParseCatalogHash(std::string_view text);

}  // namespace engine
