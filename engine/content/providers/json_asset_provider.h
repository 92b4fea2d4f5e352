// The JSON provider: a plain file or HTTPS resource read as the requested JSON kind.
#pragma once

#include "engine/content/provider_ids.h"
#include "engine/content/providers/file_data_provider.h"

namespace engine {

// Decodes as the requested type: RuntimeSettings, ContentCatalog, Material, ... or, for Any and
// Json, a JsonAsset; TextAsset gives the text unparsed.
class JsonAssetProvider : public FileDataProvider {
 public:
  explicit JsonAssetProvider(std::string id = kJsonAssetProviderId) : FileDataProvider(std::move(id)) {}

 protected:
  ResourceType DecodeAs(const ProvideHandle& handle) const override {
    return handle.Type() == ResourceType::Any ? ResourceType::Json : handle.Type();
  }
};

}  // namespace engine
