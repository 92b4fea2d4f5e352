// Mounting a content source tree: its locator first, its files read by the source-tree provider.
#include "engine/content/content_system.h"

#include <system_error>

#include "engine/core/log.h"

namespace engine {

bool ContentSystem::MountSourceTree(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    LogError("No content source tree at {0}: not a folder", root.string());
    return false;
  }
  if (source_tree_) std::erase(locators_, std::static_pointer_cast<ResourceLocator>(source_tree_));
  source_tree_ = std::make_shared<SourceTreeLocator>(root, excluded);
  locators_.insert(locators_.begin(), source_tree_);
  return true;
}

}  // namespace engine
