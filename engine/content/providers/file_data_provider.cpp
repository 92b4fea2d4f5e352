// Plain file and HTTPS resource loads.
#include "engine/content/providers/file_data_provider.h"

#include "engine/content/asset_decoder.h"
#include "engine/content/integrity.h"
#include "engine/content/providers/content_fetch.h"
#include "engine/content/resource_locator.h"

namespace engine {

void FileDataProvider::Provide(const ProvideHandle& handle) {
  const ResourceType type = DecodeAs(handle);
  std::string name = handle.Location().PrimaryKey().empty() ? handle.Location().InternalId() : handle.Location().PrimaryKey();
  const std::string address = handle.InternalId();
  FetchContent(handle, address, [handle, type, name, address](std::optional<std::vector<std::uint8_t>> bytes, const std::string& error) {
    if (!bytes) {
      handle.Complete(nullptr, false, error);
      return;
    }
    std::string reason;
    std::shared_ptr<ContentObject> object = DecodeAsset(name, type, *bytes, nullptr, &reason);
    // A catalog keeps where it was read from and the hash of what was read (the update check's ground).
    if (auto locator = std::dynamic_pointer_cast<ResourceLocator>(object)) locator->SetOrigin({address, Md5Hex(*bytes)});
    handle.Complete(object, object != nullptr, object ? std::string() : name + ": " + reason);
  });
}

}  // namespace engine
