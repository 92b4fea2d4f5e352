// The source-tree locator: a content source folder served directly, every file a key, for development.
//
// A key is a file's path relative to the root with "/" separators ("Assets/Scripts/Main.txt"); its
// location's type follows the file name (ResourceTypeForKey), its provider is the source-tree provider
// (kSourceTreeProviderId), and its internal id is the key itself. Keys are looked up on demand, so a
// file added while the program runs is found by the next lookup; a removed one is not.
//
// What is a key (FileOf): a relative path in that exact form — no empty, "." or ".." segments, no
// backslash, no NUL — naming a regular file below the root that is not one of the excluded paths (the
// layout file, version record, build settings and built-in folder of a tree) nor inside one. Folders
// on the way must be real folders of the tree (linked folders are not entered, as the listing does
// not enter them); a linked file is a key only when its target lies inside the root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resource_locator.h"

namespace engine {

class SourceTreeLocator : public ResourceLocator {
 public:
  static constexpr const char* kLocatorId = "source_tree";

  // Serves the files below `root` (resolved once here); `excluded` are paths relative to the root
  // (files or folders) that are not content.
  SourceTreeLocator(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded);

  // The tree's folder, links resolved.
  const std::filesystem::path& root() const { return root_; }

  // The file a key names, when it is a key (see the header comment); none with the reason in *error.
  std::optional<std::filesystem::path> FileOf(std::string_view key, std::string* error) const;

  const std::string& LocatorId() const override;
  // Every key the tree holds now, sorted (a fresh listing at every call).
  std::vector<std::string> Keys() const override;
  // One location when the key is a file of the tree whose type answers `type` (LocatesAs).
  bool Locate(const std::string& key, ResourceType type, std::vector<ResourceLocationPtr>& out) const override;

 private:
  bool Excluded(std::string_view key) const;

  std::filesystem::path root_;
  std::vector<std::string> excluded_;  // "/"-separated, without a trailing "/"
};

}  // namespace engine
