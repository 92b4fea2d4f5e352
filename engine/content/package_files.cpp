// Package-file reads, confined to the package folder.
#include "engine/content/package_files.h"

#include "engine/core/byte_order_mark.h"
#include "engine/core/path_confinement.h"
#include "engine/core/whole_file.h"

namespace engine {

std::optional<std::filesystem::path> PackageFiles::Resolve(const std::string& relative) const {
  if (!initialized_) return std::nullopt;
  auto alias = aliases_.find(relative);
  if (alias != aliases_.end()) return alias->second;
  return PathUnderRoot(root_, relative);
}

bool PackageFiles::Exists(const std::string& relative) const {
  auto path = Resolve(relative);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<std::uint8_t>> PackageFiles::ReadBytes(const std::string& relative) const {
  if (!Exists(relative)) return std::nullopt;
  return ReadWholeFile(*Resolve(relative));
}

std::optional<std::string> PackageFiles::ReadText(const std::string& relative) const {
  auto bytes = ReadBytes(relative);
  if (!bytes) return std::nullopt;
  return TextWithoutByteOrderMark(*bytes);
}

}  // namespace engine
