// Plain file and HTTPS resource reads.
#include "engine/content/providers/file_data_provider.h"

#include "engine/content/providers/content_fetch.h"

namespace engine {

// Fetches the bytes at the transformed address but names them by the primary key, or by the
// untransformed internal id when that key is empty. The callback captures copies because a
// download ends after this call returns.
void FileDataProvider::FindBytes(const ProvideHandle& handle, BytesFound found) {
  std::string name = handle.Location().PrimaryKey().empty() ? handle.Location().InternalId() : handle.Location().PrimaryKey();
  const std::string address = handle.InternalId();
  FetchContent(handle, address, [found, name, address](std::optional<std::vector<std::uint8_t>> bytes, const std::string& error) {
    if (!bytes) {
      found(std::nullopt, error);
      return;
    }
    found(SourcedBytes{std::move(*bytes), name, "", nullptr, address}, {});
  });
}

}  // namespace engine
