// Temporary files written beside a target and renamed onto it: their names, and the sweep of those
// that a killed process left behind.
#pragma once

#include <filesystem>

namespace engine {

// A fresh name beside `target`: "<target>.<pid>-<counter>.tmp", the writing process's id and a
// counter of this process, so that no two writers (in this process or another) share one.
std::filesystem::path TempPathBeside(const std::filesystem::path& target);

// Deletes the temporary files in `target`'s folder (names of TempPathBeside, of any target) whose
// writing process no longer runs: it was killed between creating one and renaming it into place. Those
// of this process and of live processes stay. A folder is swept once per process: the first write into
// it pays for one scan, the thousands after it nothing (a scan per write made writing n files into one
// folder cost n^2). Best effort: never throws; a folder that cannot be read is tried again at the next
// write, a file that cannot be deleted at the next run.
void RemoveAbandonedTempFiles(const std::filesystem::path& target) noexcept;

}  // namespace engine
