// Path rules of contentc: normalising paths and telling whether one lies inside a folder.
#pragma once

#include <filesystem>
#include <system_error>

namespace contentc {

// The path with links and ".." resolved as far as it exists, else lexically normalised.
inline std::filesystem::path Normal(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

// Where the entry at `path` itself is: Normal of its folder, then its own name, so that a link names
// its own place rather than what it points to.
inline std::filesystem::path Located(const std::filesystem::path& path) {
  return Normal(path.parent_path()) / path.filename();
}

// True when every element of folder starts path (both already normalised).
inline bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace contentc
