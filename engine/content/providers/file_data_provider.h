// The provider of plain files and HTTPS resources: texts, runtime settings, catalogs, documents.
#pragma once

#include "engine/content/provider_ids.h"
#include "engine/content/providers/byte_source_provider.h"

namespace engine {

// Reads the request's address (content_fetch.h); the bytes are decoded as the requested type. Files
// may change under one name, so loads never share an operation. A decoded catalog keeps the address
// it was read from and the MD5 of its bytes (ResourceLocator::Origin).
class FileDataProvider : public ByteSourceProvider {
 public:
  explicit FileDataProvider(std::string id = kFileDataProviderId) : ByteSourceProvider(std::move(id)) {}

  bool SharesOperations() const override { return false; }

 protected:
  void FindBytes(const ProvideHandle& handle, BytesFound found) override;
};

}  // namespace engine
