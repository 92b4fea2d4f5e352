// The source-tree locator: key rules, on-demand lookup and the listing of a content source folder.
#include "engine/content/source_tree_locator.h"

#include <algorithm>
#include <system_error>

#include "engine/content/provider_ids.h"
#include "engine/core/path_confinement.h"

namespace engine {

namespace {
// Turns keys into files below a fixed root and lists the keys there are. The constructor settles
// the root and the excluded paths once; nothing else is kept, so each query goes to the disk.
// FileOf holds the rules, and both Locate and Keys ask it, so a listed key is one that a lookup at
// that moment accepts. Trimmed brings excluded paths to the form of a key, which lets Excluded
// compare plain text.
std::string Trimmed(const std::filesystem::path& path) {
  // Normalising keeps a trailing separator: "Layout/" would not equal the key "Layout" without the
  // loop below.
  std::string text = path.lexically_normal().generic_string();
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

SourceTreeLocator::SourceTreeLocator(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded) {
  std::error_code ec;
  // FileOf compares resolved folders with paths built on root_, so a link left in the root would
  // make it refuse the keys below. A root that cannot be resolved is kept in its normalised form.
  root_ = std::filesystem::canonical(root, ec);
  if (ec) root_ = root.lexically_normal();
  for (const std::filesystem::path& path : excluded) {
    std::string text = Trimmed(path);
    if (!text.empty()) excluded_.push_back(std::move(text));
  }
}

const std::string& SourceTreeLocator::LocatorId() const {
  static const std::string kId = kLocatorId;
  return kId;
}

bool SourceTreeLocator::Excluded(std::string_view key) const {
  return std::any_of(excluded_.begin(), excluded_.end(), [key](const std::string& e) {
    // The "/" after the prefix matters: excluding "Build" covers "Build/a.txt" but not
    // "Builder.txt".
    return key == e || (key.size() > e.size() && key.substr(0, e.size()) == e && key[e.size()] == '/');
  });
}

std::optional<std::filesystem::path> SourceTreeLocator::FileOf(std::string_view key, std::string* error) const {
  auto refuse = [&](std::string why) -> std::optional<std::filesystem::path> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::string text(key);
  if (key.empty()) return refuse("an empty key names no file");
  if (key.find('\0') != std::string_view::npos) return refuse("the key holds a NUL character");
  if (key.find('\\') != std::string_view::npos) return refuse("the key " + text + " holds a backslash");
  if (key.front() == '/') return refuse("the key " + text + " is an absolute path; keys are relative to the source tree");
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2, the
  // key's size, and finds an empty segment.
  for (std::size_t start = 0; start <= key.size();) {
    std::size_t end = std::min(key.find('/', start), key.size());
    std::string_view segment = key.substr(start, end - start);
    if (segment == "..") return refuse("the key " + text + " has a \"..\" segment");
    if (segment.empty() || segment == ".") return refuse("the key " + text + " is not a plain relative path");
    start = end + 1;
  }
  if (Excluded(key)) return refuse(text + " belongs to the source tree's layout, not its content");

  const std::filesystem::path relative(text);
  const std::filesystem::path file = root_ / relative;
  const std::filesystem::path folder = relative.has_parent_path() ? root_ / relative.parent_path() : root_;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return refuse("no file " + text + " in the source tree " + root_.string());
  // A link anywhere on the way makes the resolved folder differ from the plain one. On an error
  // canonical returns an empty path, which differs as well.
  if (std::filesystem::canonical(folder, ec) != folder) {
    return refuse("the key " + text + " passes through a linked folder of the source tree");
  }
  // is_regular_file follows links, so a linked file gets this far and its target still has to be
  // checked.
  if (std::filesystem::is_symlink(file, ec)) {
    std::filesystem::path target = std::filesystem::canonical(file, ec);
    if (ec || !IsInsideFolder(target, root_)) return refuse("the key " + text + " is a link that leads outside the source tree");
  }
  return file;
}

std::vector<std::string> SourceTreeLocator::Keys() const {
  std::vector<std::string> keys;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(root_, std::filesystem::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string key = it->path().lexically_relative(root_).generic_string();
    // A separate error code: failing to classify one entry must not end the walk, which stops on
    // ec.
    std::error_code kind;
    if (it->is_directory(kind)) {
      // Skips the whole excluded folder instead of refusing its files one by one.
      if (Excluded(key)) it.disable_recursion_pending();
      continue;
    }
    if (FileOf(key, nullptr)) keys.push_back(key);
  }
  // Directory iteration has no specified order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool SourceTreeLocator::Locate(const std::string& key, ResourceType type, std::vector<ResourceLocationPtr>& out) const {
  if (!FileOf(key, nullptr)) return false;
  const ResourceType located = ResourceTypeForKey(key);
  if (!LocatesAs(located, type)) return false;
  out.push_back(std::make_shared<BasicResourceLocation>(key, key, kSourceTreeProviderId, located));
  return true;
}

}  // namespace engine
