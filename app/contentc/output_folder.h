// An output folder of a build: every write lands inside it, whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace contentc {

class OutputFolder {
 public:
  // Creates the folder when missing; throws BuildError when it cannot.
  explicit OutputFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // Writes root/relative through a temporary file renamed into place (missing folders are made).
  // A relative path that is absolute, has a ".." segment, or leads outside the folder through a
  // linked folder is refused. Throws BuildError naming the target.
  void Write(const std::string& relative, std::span<const std::uint8_t> data) const;
  void Write(const std::string& relative, std::string_view text) const;
  // Copies the file `from` to root/relative the same way.
  void CopyFile(const std::filesystem::path& from, const std::string& relative) const;

 private:
  std::filesystem::path Target(const std::string& relative) const;

  std::filesystem::path root_;
  std::filesystem::path canonical_root_;
};

}  // namespace contentc
