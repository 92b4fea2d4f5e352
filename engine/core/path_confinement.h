// Checks that keep a path taken from data inside the folder it is meant for.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/status.h"

namespace engine {

// True for a name that is one plain path segment: not empty, not "." or "..", no "/", "\" or NUL.
bool IsPlainPathSegment(std::string_view name);

// True when some segment of `path` is "..".
bool HasParentSegment(const std::filesystem::path& path);

// `relative` below `root`; refused_path for an empty root or path, an absolute path, or one with a
// ".." segment. Links are not resolved: this is a lexical check.
Result<std::filesystem::path> PathUnderRoot(const std::filesystem::path& root, std::string_view relative);

// True when `path` is `root` or lies below it; both must already be canonical or normalised. A
// trailing separator on `root` is ignored.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace engine
