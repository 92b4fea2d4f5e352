// Decoding a byte source's bytes by the requested type.
#include "engine/content/providers/byte_source_provider.h"

#include "engine/content/integrity.h"
#include "engine/content/resource_locator.h"

namespace engine {

void ByteSourceProvider::Provide(const ProvideHandle& handle) {
  FindBytes(handle, [handle](std::optional<SourcedBytes> found, const std::string& error) {
    if (!found) {
      handle.Complete(nullptr, false, error);
      return;
    }
    Result<std::shared_ptr<ContentObject>> object = DecodeAsset(found->name, handle.Type(), found->bytes, found->siblings);
    if (!object) {
      handle.Complete(nullptr, false, found->name + found->where + ": " + object.message());
      return;
    }
    // A catalog keeps where it was read from and the hash of what was read (the update check's ground).
    auto locator = std::dynamic_pointer_cast<ResourceLocator>(*object);
    if (locator && !found->origin.empty()) locator->SetOrigin({found->origin, Md5Hex(found->bytes)});
    handle.Complete(*object, true);
  });
}

}  // namespace engine
