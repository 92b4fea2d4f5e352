// The server folder of gameclient serve: which file a request path names, and its content type.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace gameclient {

class ServedFolder {
 public:
  // Throws std::runtime_error naming `root` when it cannot be resolved (it does not exist, say).
  explicit ServedFolder(const std::filesystem::path& root);

  // The regular file that the decoded request path ("/catalog_1.0.0.json") names, or none: for the
  // folder itself, a "." or ".." segment, a NUL character, a missing file, a folder (there is no
  // listing), a special file, or a file whose real path (symbolic links followed) lies outside the
  // folder.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;  // canonical
};

// The Content-Type a file is served with, from its extension ("application/octet-stream" when unknown).
std::string_view ContentTypeFor(const std::filesystem::path& file);

}  // namespace gameclient
