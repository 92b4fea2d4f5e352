// Confining request paths to the server folder, and content types by extension.
#include "app/gameclient/serve/serve_files.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace gameclient {

namespace {
// Maps a request path to a file in two stages: the text is screened first, then the real path on
// disk is compared with the canonical root fixed at construction. Content types come from a
// separate table lookup on the file's extension.
bool HasDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash, find gives npos and min turns it into the text's end; start then
    // passes size() and the loop stops.
    std::size_t end = std::min(path.find('/', start), path.size());
    std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

// True when `inner` lies strictly below `outer`; both canonical.
bool IsBelow(const std::filesystem::path& outer, const std::filesystem::path& inner) {
  // Compares whole path components, not characters: "/srv/data2" is not below "/srv/data",
  // although the string starts the same.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() && i != inner.end();
}


std::filesystem::path CanonicalRoot(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::canonical(root, ec);
  if (ec) throw std::runtime_error("the server folder " + root.string() + " cannot be resolved: " + ec.message());
  return canonical;
}
}  // namespace

ServedFolder::ServedFolder(const std::filesystem::path& root) : root_(CanonicalRoot(root)) {}

// Leading slashes must go before the join, since appending an absolute path would replace root_
// altogether.
std::optional<std::filesystem::path> ServedFolder::Resolve(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty() || path.find('\0') != std::string_view::npos || HasDotSegment(path)) return std::nullopt;
  std::error_code ec;
  // Resolves symbolic links and fails for a missing file, so the IsBelow test sees the true
  // location.
  std::filesystem::path real = std::filesystem::canonical(root_ / std::filesystem::path(path), ec);
  if (ec || !IsBelow(root_, real) || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

std::string_view ContentTypeFor(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes{{
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".hash", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".png", "image/png"},
      {".wav", "audio/wav"},
      {".zip", "application/zip"},
  }};  // bundles and anything else: application/octet-stream
  // The match is case-sensitive: "a.PNG" gets the fallback type.
  const std::string extension = file.extension().string();
  for (const auto& [ext, type] : kTypes) {
    if (extension == ext) return type;
  }
  return "application/octet-stream";
}

}  // namespace gameclient
