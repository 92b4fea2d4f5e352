// Content addresses: URL tests and confined file reads.
#include "engine/content/content_paths.h"

#include <cctype>

#include "engine/core/path_confinement.h"
#include "engine/core/whole_file.h"

namespace engine {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ec;
  // Resolves links in the part of the path that exists and keeps the rest, so a file not there yet
  // can still be checked. On an error the path is only tidied as text.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}
}  // namespace

bool IsWebRequestPath(std::string_view path) {
  return StartsWithNoCase(path, "http://") || StartsWithNoCase(path, "https://");
}

bool IsSecureUrl(std::string_view path) { return StartsWithNoCase(path, "https://"); }

Result<std::filesystem::path> ConfineContentPath(std::string_view id, const std::filesystem::path& base,
                                                 const std::vector<std::filesystem::path>& roots) {
  auto refuse = [](std::string why) { return Status(StatusCode::refused_path, std::move(why)); };
  if (StartsWithNoCase(id, "file://")) id.remove_prefix(7);
  if (id.empty()) return refuse("an empty path names no file");
  if (id.find('\0') != std::string_view::npos) return refuse("the path holds a NUL character");
  std::filesystem::path path{std::string(id)};
  // Must come before Canonical, which would fold the ".." segments away and leave nothing to
  // refuse.
  if (HasParentSegment(path)) return refuse("the path " + std::string(id) + " has a \"..\" segment");
  if (path.is_relative()) {
    if (base.empty()) return refuse("the relative path " + std::string(id) + " has no base folder");
    path = base / path;
  }
  std::filesystem::path resolved = Canonical(path);
  for (const std::filesystem::path& root : roots) {
    // Both sides are resolved the same way, so a link inside a root that leads elsewhere does not
    // match. Empty roots are skipped.
    if (!root.empty() && IsInsideFolder(resolved, Canonical(root))) return resolved;
  }
  return refuse("the path " + std::string(id) + " lies outside the package and the content cache");
}

Result<std::vector<std::uint8_t>> ReadContentFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload makes a failed query count as not_found instead of throwing; a folder
  // ends here too.
  if (!std::filesystem::is_regular_file(path, ec)) return Status(StatusCode::not_found, "no file at " + path.string());
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return Status(bytes.code(), "cannot read " + path.string());
  return bytes;
}

}  // namespace engine
