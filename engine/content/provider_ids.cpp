// Mapping the ids of retired providers in stored locations.
#include "engine/content/provider_ids.h"

namespace engine {

ProviderAndType ProviderOfStoredLocation(std::string provider, ResourceType type) {
  if (provider == kRetiredTextDataProviderId) return {kFileDataProviderId, ResourceType::TextAsset};
  if (provider == kRetiredContentCatalogProviderId) return {kFileDataProviderId, ResourceType::ContentCatalog};
  if (provider == kRetiredJsonAssetProviderId) return {kFileDataProviderId, type == ResourceType::Any ? ResourceType::Json : type};
  return {std::move(provider), type};
}

}  // namespace engine
