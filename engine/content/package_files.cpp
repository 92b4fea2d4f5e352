// Package-file reads, confined to the package folder.
#include "engine/content/package_files.h"

#include "engine/core/byte_order_mark.h"
#include "engine/core/path_confinement.h"
#include "engine/core/whole_file.h"

namespace engine {

// Turns package-relative names into disk paths and reads the files behind them. Exists and
// ReadBytes go through Resolve, and ReadText builds on ReadBytes, so the opened check, the aliases
// and the confinement to the root reach them all. An alias matches only the exact string given to
// SetAlias and is returned before the confinement check, so its target may lie outside the root.
Result<std::filesystem::path> PackageFiles::Resolve(const std::string& relative) const {
  if (!initialized_) return Status(StatusCode::not_found, "the package files are not open yet");
  auto alias = aliases_.find(relative);
  if (alias != aliases_.end()) return alias->second;
  return PathUnderRoot(root_, relative);
}

bool PackageFiles::Exists(const std::string& relative) const {
  auto path = Resolve(relative);
  std::error_code ec;
  // The error_code overload makes a failed lookup read as absent instead of throwing.
  return path && std::filesystem::is_regular_file(*path, ec);
}

Result<std::vector<std::uint8_t>> PackageFiles::ReadBytes(const std::string& relative) const {
  Result<std::filesystem::path> path = Resolve(relative);
  if (!path) return path.status();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    return Status(StatusCode::not_found, "no package file " + relative);
  }
  return ReadWholeFile(*path);
}

Result<std::string> PackageFiles::ReadText(const std::string& relative) const {
  Result<std::vector<std::uint8_t>> bytes = ReadBytes(relative);
  if (!bytes) return bytes.status();
  return TextWithoutByteOrderMark(*bytes);
}

}  // namespace engine
