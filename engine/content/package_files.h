// The files packed with the application: a folder read by relative path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

class PackageFiles {
 public:
  // Points the reader at a package folder. Reads before this find nothing.
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }
  // Serves the file at `file` under the package path `relative` (a development tree keeps its
  // version record and settings where its layout says, not under their packed names).
  void SetAlias(const std::string& relative, std::filesystem::path file) { aliases_[relative] = std::move(file); }

  // Opens the reader (the boot does this once); reads work only after it.
  void Initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }

  // A relative path inside the package: absolute paths and ".." segments are refused_path, a file
  // that is not there (or any file before Initialize) not_found.
  bool Exists(const std::string& relative) const;
  Result<std::string> ReadText(const std::string& relative) const;
  Result<std::vector<std::uint8_t>> ReadBytes(const std::string& relative) const;
  // The full path of a package file, or why the relative path is refused.
  Result<std::filesystem::path> Resolve(const std::string& relative) const;

 private:
  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path> aliases_;
  bool initialized_ = false;
};

}  // namespace engine
