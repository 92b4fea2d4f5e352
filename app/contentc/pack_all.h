// Every group's bundle packed, the groups on several threads at once, with the same output, problems
// and progress lines as packing them one after another.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "app/contentc/bundle_packer.h"
#include "app/contentc/layout.h"
#include "app/contentc/problems.h"
#include "app/contentc/source_tree.h"
#include "app/contentc/staged_file.h"

namespace contentc {

struct PackedBundles {
  std::vector<PackedBundle> bundles;               // of the groups with members, in layout order
  std::vector<std::unique_ptr<StagedFile>> files;  // theirs, finished but not published
};

// The assets of each group, as indices into the scanned assets: a group's own list is made only
// while it is packed.
using GroupMembers = std::vector<std::vector<std::uint32_t>>;

// Packs the assets of layout.groups[g] (assets[i] for i in members[g]) into a file staged at
// targets[g] on `threads` threads (the target moves into the staged file); with no targets the
// assets are only read and checked. In layout order it adds to
// `problems` each group's problems (a group without members is a warning naming `layout_file`) and
// prints its progress line on `err`. Throws the BuildError of the first group, in layout order, that
// throws one.
PackedBundles PackAll(const Layout& layout, const std::filesystem::path& layout_file, const std::vector<SourceAsset>& assets,
                      const GroupMembers& members, std::vector<std::filesystem::path> targets, unsigned threads, Problems& problems,
                      std::ostream& err);

}  // namespace contentc
