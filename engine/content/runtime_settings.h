// Runtime settings: "settings.json" in the runtime path, which tells initialisation what to load.
//
//   { "contentVersion": "1.0.0",
//     "catalogs": [
//       { "id": "RemoteCatalogHash",
//         "internalId": "{Game.GameDefine.ASSETS_CDN_URL}/catalog_1.0.0.hash",
//         "provider": "engine.FileDataProvider", "type": "TextAsset" },
//       { "id": "BuiltinCatalog",
//         "internalId": "{engine.ContentRuntimePath}/catalog.json",
//         "provider": "engine.FileDataProvider", "type": "ContentCatalog" } ] }
//
// "catalogs" lists catalog locations in order: "id" (the location's primary key), "internalId" (may
// hold runtime-property placeholders), "provider", and an optional "type" (default: ContentCatalog
// for the retired catalog provider's id, TextAsset otherwise; retired ids are read as
// ProviderOfStoredLocation maps them). contentc writes the remote catalog's hash file first, then the
// built-in catalog. Initialisation loads every entry of type ContentCatalog, in order; the others only
// describe where things are (the remote catalog is the first entry's internal id with ".hash"
// replaced by ".json"). "contentVersion" is the version of the
// content build. Unknown members are ignored.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/resource_location.h"
#include "engine/core/status.h"

namespace engine {

class RuntimeSettings : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::RuntimeSettings;

  std::string contentVersion;
  std::vector<ResourceLocationPtr> catalogLocations;

  // invalid_data with the reason when the text is not runtime settings.
  static Result<std::shared_ptr<RuntimeSettings>> Parse(const std::string& text);
  // The settings text (two-space indents, a final newline); the same settings give the same bytes.
  std::string ToJson() const;
  // Adds a catalog location of the given id, internal id, provider and type.
  void AddCatalog(std::string id, std::string internalId, std::string provider, ResourceType type);

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<RuntimeSettings>(*this); }
};

}  // namespace engine
