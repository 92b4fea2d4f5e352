// The text provider: a plain file or HTTPS resource as a TextAsset.
#pragma once

#include "engine/content/provider_ids.h"
#include "engine/content/providers/file_data_provider.h"
#include "engine/content/text_asset.h"

namespace engine {

class TextDataProvider : public FileDataProvider {
 public:
  explicit TextDataProvider(std::string id = kTextDataProviderId) : FileDataProvider(std::move(id)) {}

 protected:
  ResourceType DecodeAs(const ProvideHandle&) const override { return ResourceType::TextAsset; }
};

}  // namespace engine
