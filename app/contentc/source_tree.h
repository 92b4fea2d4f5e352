// The content source tree: its asset files by key, and reads that report the file at fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/posix_file.h"

namespace contentc {

struct SourceAsset {
  std::string key;             // path relative to the tree's root, "/"-separated
  std::filesystem::path file;  // where it is
};

// The whole file; throws BuildError naming it when it cannot be read.
std::vector<std::uint8_t> ReadSourceBytes(const std::filesystem::path& file);
std::string ReadSourceFile(const std::filesystem::path& file);
// The file opened for reading, with the same checks and errors.
engine::posix::Fd OpenSourceFile(const std::filesystem::path& file);
// The size of a file that opens for reading, with the same checks and errors.
std::uint64_t SourceFileSize(const std::filesystem::path& file);

// Why a key cannot be a content key (empty when it can): it must be valid UTF-8 without control
// characters, backslashes or braces (braces are placeholders in internal ids), and must not end in
// ".bundle" (catalogs name bundles so).
std::string KeyProblem(const std::string& key);

// Every file of the source tree `root` by key (WalkTree's rules for links and special files), sorted
// by key, leaving out the files and folders in `excluded`. Throws BuildError for what WalkTree
// refuses or a key that KeyProblem refuses.
std::vector<SourceAsset> ScanSourceTree(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded);

}  // namespace contentc
