// The catalog provider: a catalog file or HTTPS resource as a resource locator (location map).
#pragma once

#include "engine/content/provider_ids.h"
#include "engine/content/providers/file_data_provider.h"

namespace engine {

class ContentCatalogProvider : public FileDataProvider {
 public:
  explicit ContentCatalogProvider(std::string id = kContentCatalogProviderId) : FileDataProvider(std::move(id)) {}

 protected:
  ResourceType DecodeAs(const ProvideHandle&) const override { return ResourceType::ContentCatalog; }
};

}  // namespace engine
