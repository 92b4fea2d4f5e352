// Built-in resources as assets: finding the file of a path and decoding it.
#include "engine/content/builtin_resources.h"

#include <system_error>

#include "engine/content/asset_decoder.h"
#include "engine/core/path_confinement.h"
#include "engine/core/whole_file.h"

namespace engine {

namespace {
// The file's bytes, or none when there is no regular file there.
std::optional<Result<std::vector<std::uint8_t>>> ReadIfFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form does not throw: a lookup that fails counts as no file. A file that exists
  // but cannot be read gives a failed Result instead, which the caller treats differently.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return ReadWholeFile(file);
}
}  // namespace

Result<std::shared_ptr<ContentObject>> LoadBuiltin(const Resources& resources, const std::string& path) {
  const std::filesystem::path& root = resources.root();
  if (path.empty() || root.empty()) return Status(StatusCode::not_found, "no built-in resource " + path);
  SiblingReader siblings = [&root](const std::string& key, std::string* why) -> std::optional<std::vector<std::uint8_t>> {
    // An atlas's texture key is taken from the resources root, not from the atlas's own folder.
    Result<std::filesystem::path> file = PathUnderRoot(root, key);
    Result<std::vector<std::uint8_t>> bytes = file ? ReadWholeFile(*file) : Result<std::vector<std::uint8_t>>(file.status());
    if (!bytes && why) *why = bytes.message();
    return bytes;
  };
  // Step 0 is the path as given and step i uses extension i - 1, so 14 extensions make 15 tries.
  // "Text/English" reaches "Text/English.txt" at i = 12.
  for (std::size_t i = 0; i <= kBuiltinExtensions.size(); ++i) {
    const std::string name = i == 0 ? path : path + kBuiltinExtensions[i - 1];
    Result<std::filesystem::path> file = PathUnderRoot(root, name);
    if (!file) return file.status();
    std::optional<Result<std::vector<std::uint8_t>>> bytes = ReadIfFile(*file);
    if (!bytes) continue;
    // The first file that exists decides: if it cannot be read or decoded the search ends, with no
    // later extension tried.
    if (!*bytes) return bytes->status();
    // The name with its extension is passed, as Any takes the type from it.
    Result<std::shared_ptr<ContentObject>> asset = DecodeAsset(name, ResourceType::Any, **bytes, siblings);
    if (!asset) return Status(asset.code(), "built-in resource " + name + ": " + asset.message());
    return asset;
  }
  return Status(StatusCode::not_found, "no built-in resource " + path);
}

std::shared_ptr<LoadRequest<ContentObject>> LoadBuiltinAsync(const std::string& path) {
  // The path is copied into the request, and the engine's resources are looked up when it runs.
  return StartLoadRequest<ContentObject>([path] { return LoadBuiltin(Engine::Current().resources(), path); });
}

}  // namespace engine
