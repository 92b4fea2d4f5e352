// An output file written under a temporary name beside its target and renamed into place only when
// the build says so, so that a failed build leaves no output behind. Its content is flushed to disk
// before the rename, together with the other files of the build (OutputFolder::Commit): a crash
// never leaves a partial file under the target's name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/posix_file.h"

namespace contentc {

class StagedFile {
 public:
  // Creates a fresh temporary file beside `target` (engine::TempPathBeside). Throws BuildError
  // naming the target when it cannot.
  explicit StagedFile(std::filesystem::path target);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  // Removes the temporary file unless it was published.
  ~StagedFile();

  const std::string& target() const { return target_; }
  // The open temporary file, for writing (and reading back) until Finish().
  int fd() const { return fd_->get(); }
  // Closes the file, which is then complete. Throws BuildError naming the target.
  void Finish();
  // Renames the finished file over the target; its content must be on disk by then. Throws
  // BuildError naming the target.
  void Publish();

 private:
  [[noreturn]] void Fail(const std::error_code& ec) const;

  // Plain strings: a path object keeps a list of its parts, several allocations per file, and every
  // bundle's file is held until the build publishes them all.
  std::string target_;
  std::string temp_;
  std::optional<engine::posix::Fd> fd_;
  bool published_ = false;
};

}  // namespace contentc
