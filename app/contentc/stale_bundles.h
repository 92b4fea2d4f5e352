// Bundles of earlier builds left in an output folder: listed as warnings, or removed with --prune.
#pragma once

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "app/contentc/problems.h"

namespace contentc {

// Every "*.bundle" file directly in `folder` whose name is not in `written`: with `prune` it is
// removed (a line on `err` each; one that cannot be removed is an error), else a warning each.
void HandleStaleBundles(const std::filesystem::path& folder, const std::set<std::string>& written, bool prune, std::ostream& err,
                        Problems& problems);

}  // namespace contentc
