// Plain file and HTTPS resource loads.
#include "engine/content/providers/file_data_provider.h"

#include "engine/content/asset_decoder.h"
#include "engine/content/providers/content_fetch.h"

namespace engine {

void FileDataProvider::Provide(const ProvideHandle& handle) {
  const ResourceType type = DecodeAs(handle);
  std::string name = handle.Location().PrimaryKey().empty() ? handle.Location().InternalId() : handle.Location().PrimaryKey();
  FetchContent(handle, handle.InternalId(), [handle, type, name](std::optional<std::vector<std::uint8_t>> bytes, const std::string& error) {
    if (!bytes) {
      handle.Complete(nullptr, false, error);
      return;
    }
    std::string reason;
    std::shared_ptr<ContentObject> object = DecodeAsset(name, type, *bytes, nullptr, &reason);
    handle.Complete(object, object != nullptr, object ? std::string() : name + ": " + reason);
  });
}

}  // namespace engine
