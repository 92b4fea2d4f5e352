// An output folder of a build: every write lands inside it, whole or not at all. Files are staged
// beside their targets and put in place together by Commit().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/contentc/file_digest.h"
#include "app/contentc/staged_file.h"

namespace contentc {

class OutputFolder {
 public:
  // Creates the folder when missing; throws BuildError when it cannot.
  explicit OutputFolder(std::filesystem::path root);
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  // Removes the folders this object made that are still empty, so that a build that fails before
  // writing anything leaves nothing behind.
  ~OutputFolder();

  const std::filesystem::path& root() const { return root_; }
  // root/relative, with its folder made. A relative path that is absolute, has a ".." segment, or
  // leads outside the folder through a linked folder is refused (BuildError naming the target). Each
  // folder is made, checked and swept of abandoned temporary files once, at its first target.
  std::filesystem::path Target(const std::string& relative);
  // Takes a finished file of one of its targets, to be put in place by Commit().
  void Stage(std::unique_ptr<StagedFile> file);
  // Stages `data` as root/relative.
  void Write(const std::string& relative, std::span<const std::uint8_t> data);
  void Write(const std::string& relative, std::string_view text);
  // Stages as root/relative the text that `produce` hands to the writer it is given, piece by piece,
  // and returns the file's digest: a large text is never held whole.
  FileDigest WriteStreamed(const std::string& relative,
                           const std::function<void(const std::function<void(std::string_view)>&)>& produce);
  // Stages a copy of the file `from` as root/relative, copied in pieces.
  void CopyFile(const std::filesystem::path& from, const std::string& relative);
  // Puts every staged file in place, in the order staged: their content is flushed to disk first
  // (one sync of each file system the folders are on, not one per file), then each is renamed over
  // its target, then each folder is synced once so the renames survive a crash. Throws BuildError.
  void Commit();

 private:
  void MakeFolders(const std::filesystem::path& folder);
  void FlushFileSystems() const;

  std::filesystem::path root_;
  std::filesystem::path canonical_root_;
  std::set<std::filesystem::path> ready_;   // folders made, checked and swept
  std::vector<std::filesystem::path> made_;  // folders this object created, parents first
  std::vector<std::unique_ptr<StagedFile>> staged_;
};

}  // namespace contentc
