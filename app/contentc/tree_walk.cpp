// Walking a folder of the content source tree with its rules for links and special files.
#include "app/contentc/tree_walk.h"

#include <algorithm>
#include <system_error>

#include "app/contentc/build_error.h"
#include "app/contentc/path_rules.h"

namespace contentc {

namespace fs = std::filesystem;

namespace {

enum class EntryKind { kFile, kFolder, kLinkedFolder };

std::string KindName(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo: return "a fifo";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block: return "a block device";
    case fs::file_type::character: return "a character device";
    default: return "of an unknown kind";
  }
}

fs::path CanonicalTree(const fs::path& tree) {
  std::error_code ec;
  fs::path canonical = fs::canonical(tree, ec);
  if (ec) throw BuildError(tree.string(), "the source tree cannot be resolved: " + ec.message());
  return canonical;
}

// What the walk does with the entry at `path`; `tree` is canonical.
EntryKind Classify(const fs::path& path, const fs::path& tree) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (ec) throw BuildError(path.string(), "cannot be examined: " + ec.message());
  if (fs::is_directory(own)) return EntryKind::kFolder;
  if (fs::is_regular_file(own)) return EntryKind::kFile;
  if (!fs::is_symlink(own)) throw BuildError(path.string(), "not a regular file (" + KindName(own.type()) + ")");

  const fs::path target = fs::canonical(path, ec);
  if (ec) throw BuildError(path.string(), "the link leads nowhere: " + ec.message());
  if (!Within(target, tree)) throw BuildError(path.string(), "the link points outside the source tree");
  const fs::file_status pointed = fs::status(target, ec);
  if (fs::is_directory(pointed)) return EntryKind::kLinkedFolder;
  if (fs::is_regular_file(pointed)) return EntryKind::kFile;
  throw BuildError(path.string(), "the link points to something that is not a regular file (" + KindName(pointed.type()) + ")");
}

}  // namespace

std::vector<TreeFile> WalkTree(const fs::path& folder, const fs::path& tree, const std::vector<fs::path>& excluded) {
  const fs::path canonical_tree = CanonicalTree(tree);
  std::vector<fs::path> skip;
  for (const auto& e : excluded) skip.push_back(Located(e));
  std::vector<TreeFile> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  // The walk enters no linked folder, so below `folder` every folder is a real one: an entry's place
  // (Located) is the normal folder and the entry's path below it, without resolving each entry.
  const fs::path normal_folder = Normal(folder);
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const fs::path relative = path.lexically_relative(folder);
    const fs::path where = normal_folder / relative;
    if (std::any_of(skip.begin(), skip.end(), [&](const fs::path& s) { return Within(where, s); })) {
      it.disable_recursion_pending();
      continue;
    }
    if (Classify(path, canonical_tree) == EntryKind::kFile) {
      files.push_back({relative.generic_string(), path});
    }
  }
  // After a failed step the iterator is at its end and names no entry: report the walked folder.
  if (ec) throw BuildError(folder.string(), "the folder cannot be listed: " + ec.message());
  std::sort(files.begin(), files.end(), [](const TreeFile& a, const TreeFile& b) { return a.relative < b.relative; });
  return files;
}

void RequireInsideTree(const fs::path& path, const fs::path& tree) {
  const fs::path canonical_tree = CanonicalTree(tree);
  std::error_code ec;
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) throw BuildError(path.string(), "cannot be resolved: " + ec.message());
  if (!Within(resolved, canonical_tree)) throw BuildError(path.string(), "a link leads outside the source tree");
}

}  // namespace contentc
