// Finding a package's parts: a built package folder, or a content source tree (with content.json)
// used directly for development.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/build_settings.h"

namespace gameclient {

struct LoadedPackage {
  std::filesystem::path root;            // package files
  std::filesystem::path resources_root;  // built-in resources
  std::filesystem::path version_record;  // the file served as "aa/version.txt"
  std::filesystem::path settings_file;   // the file served as "build_settings.json"
  bool source_tree = false;
  // A source tree's parts that are not content keys, relative to its root: the layout file, the
  // version record, the built-in folder and the build settings (empty for a built package).
  std::vector<std::filesystem::path> tree_layout_parts;
  Game::BuildSettings settings;
};

// Reads the package at path; on failure returns none and sets *error to a one-line reason.
std::optional<LoadedPackage> LoadPackage(const std::filesystem::path& path, std::string* error);

}  // namespace gameclient
