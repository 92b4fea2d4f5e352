// The source-tree provider: a file of the mounted content source tree, decoded as the requested type.
#pragma once

#include "engine/content/provider_ids.h"
#include "engine/content/providers/byte_source_provider.h"

namespace engine {

// The file is the one the mounted tree's locator gives for the request's transformed internal id
// (SourceTreeLocator::FileOf: confined to the tree, no "..", no absolute ids, no link leaving it); a
// sprite atlas reads its texture from the tree the same way. Done inside Provide, so loads of tree
// keys are synchronous. Files change under their names while a developer works, so loads never
// share an operation: every load reads the file afresh. Fails without a mounted tree.
class SourceTreeProvider : public ByteSourceProvider {
 public:
  explicit SourceTreeProvider(std::string id = kSourceTreeProviderId) : ByteSourceProvider(std::move(id)) {}

  bool SharesOperations() const override { return false; }

 protected:
  void FindBytes(const ProvideHandle& handle, BytesFound found) override;
};

}  // namespace engine
