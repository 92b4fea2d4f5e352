// A temporary folder for tests that touch real files, removed with everything in it on destruction.
#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

class TempDir {
 public:
  // A new, empty folder under the system's temporary directory.
  TempDir();
  // A new, empty folder under `parent` (e.g. another file system).
  explicit TempDir(const std::filesystem::path& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name; nothing is created.
  std::filesystem::path File(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
