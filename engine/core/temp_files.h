// Temporary files written beside a target and renamed onto it: their names, and the sweep of those
// that a killed process left behind.
#pragma once

#include <filesystem>

namespace engine {

// A fresh name beside `target`: "<target>.<pid>-<counter>.tmp", the writing process's id and a
// counter of this process, so that no two writers (in this process or another) share one.
std::filesystem::path TempPathBeside(const std::filesystem::path& target);

// Deletes the temporary files of `target` (names of TempPathBeside) whose writing process no longer
// runs: it was killed between creating one and renaming it into place. Those of this process and of
// live processes stay. Best effort: never throws; what cannot be deleted now is tried at the next write.
void RemoveAbandonedTempFiles(const std::filesystem::path& target) noexcept;

}  // namespace engine
