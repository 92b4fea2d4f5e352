// The provider of plain files and HTTPS resources, decoded as one resource type.
#pragma once

#include "engine/content/resource_provider.h"

namespace engine {

// Reads the request's address (content_fetch.h) and decodes the bytes (DecodeAsset) as DecodeAs().
// Files may change under one name, so loads never share an operation. A decoded catalog keeps the
// address it was read from and the MD5 of its bytes (ResourceLocator::Origin).
class FileDataProvider : public ResourceProvider {
 public:
  using ResourceProvider::ResourceProvider;

  bool SharesOperations() const override { return false; }
  void Provide(const ProvideHandle& handle) override;

 protected:
  // The type to decode as for a request.
  virtual ResourceType DecodeAs(const ProvideHandle& handle) const = 0;
};

}  // namespace engine
