// Lexical path confinement: plain names, ".." segments, paths below a root.
#include "engine/core/path_confinement.h"

#include <string>

namespace engine {

bool IsPlainPathSegment(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given because the literal contains a NUL, where a plain string_view would end
  // and leave it out of the search.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool HasParentSegment(const std::filesystem::path& path) {
  for (const auto& part : path) {
    // Compares whole segments, so a name such as "a..b" passes.
    if (part == "..") return true;
  }
  return false;
}

Result<std::filesystem::path> PathUnderRoot(const std::filesystem::path& root, std::string_view relative) {
  auto refuse = [&](std::string_view why) {
    return Status(StatusCode::refused_path, "the path " + std::string(relative) + " " + std::string(why));
  };
  if (root.empty()) return refuse("has no root folder");
  if (relative.empty()) return refuse("is empty");
  std::filesystem::path rel{std::string(relative)};
  // Joining an absolute path with / would drop the root. A path such as "C:x" on Windows has a
  // root name yet is not absolute, hence the second test.
  if (rel.is_absolute() || rel.has_root_name()) return refuse("is not relative");
  if (HasParentSegment(rel)) return refuse("has a \"..\" segment");
  return root / rel;
}

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    // Goes segment by segment, not by text prefix: "/data/app2" is not inside "/data/app".
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace engine
