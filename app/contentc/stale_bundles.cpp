// Finding and pruning bundles that the current build did not write.
#include "app/contentc/stale_bundles.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace contentc {

// Collects the folder's unlisted bundles first and acts on them afterwards, so nothing is removed
// while the folder is being read.
void HandleStaleBundles(const std::filesystem::path& folder, const std::set<std::string>& written, bool prune, std::ostream& err,
                        Problems& problems) {
  std::vector<std::filesystem::path> stale;
  std::error_code ec;
  // The error_code forms end the loop on a failed step instead of throwing; bundles found before
  // it are still handled below.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const std::string name = it->path().filename().string();
    // When the kind cannot be read, the test is false and the entry is left alone.
    if (name.ends_with(".bundle") && it->is_regular_file(kind) && !written.count(name)) stale.push_back(it->path());
  }
  if (ec) problems.Warning(folder.string(), "cannot be listed for bundles of earlier builds: " + ec.message());
  // Directory order is unspecified; sorting keeps the messages in a stable order.
  std::sort(stale.begin(), stale.end());
  for (const std::filesystem::path& bundle : stale) {
    if (!prune) {
      problems.Warning(bundle.string(), "a bundle this build did not write (an earlier build's); --prune removes it");
      continue;
    }
    std::error_code removed;
    if (std::filesystem::remove(bundle, removed)) {
      err << "contentc: pruned " << bundle.string() << "\n";
    } else {
      problems.Error(bundle.string(), "cannot be pruned: " + removed.message());
    }
  }
}

}  // namespace contentc
