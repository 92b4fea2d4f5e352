// Walking a folder of the content source tree: the files it takes, and the entries it refuses.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

struct TreeFile {
  std::string relative;        // path below the walked folder, "/"-separated
  std::filesystem::path file;  // where it is (the walked folder as given, then `relative`)
};

// Every file below `folder` (a folder of the source tree `tree`), sorted by `relative`, leaving out
// the entries in `excluded` and everything below an excluded folder. A link to a file inside the
// tree is taken under its own path (its target's content is read); a link to a folder inside the
// tree is not entered (the files there are taken where they are, so a cycle of links is never
// walked). Throws BuildError naming the entry for a link that leads outside the tree (to a file or a
// folder), a dangling link, a special file (fifo, socket, device), or a folder that cannot be listed.
std::vector<TreeFile> WalkTree(const std::filesystem::path& folder, const std::filesystem::path& tree,
                               const std::vector<std::filesystem::path>& excluded);

// Throws BuildError naming `path` when it does not resolve to a place inside the source tree `tree`
// (a link, or a linked folder on the way, that leads out).
void RequireInsideTree(const std::filesystem::path& path, const std::filesystem::path& tree);

}  // namespace contentc
