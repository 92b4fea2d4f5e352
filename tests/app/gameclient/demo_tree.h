// Small content source trees for run tests, started from the sample game's launcher: its layout,
// version record, build settings and built-in resources (the boot scene and the launcher's views),
// and any further parts of it a test names. The test then writes its own scripts and scenes.
#pragma once

#include <filesystem>
#include <initializer_list>

namespace gameclient_test {

inline const std::filesystem::path kDemo = std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo";

// Copies the demo's launcher parts, then `more` (paths inside examples/demo), into `tree`.
void CopyDemoLauncher(const std::filesystem::path& tree, std::initializer_list<const char*> more = {});

}  // namespace gameclient_test
