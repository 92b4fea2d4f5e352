// FileHelper: guarded folder operations — clear, delete, delete and copy by pattern, count files.
#include <filesystem>
#include <system_error>

#include "storage/file_guard.h"
#include "storage/file_helper.h"
#include "storage/file_io.h"
#include "storage/name_pattern.h"

namespace Common::Utils {

namespace fs = std::filesystem;

namespace {

// Every file below `folder` whose name matches `pattern`, listed before anything is changed so that
// deleting or copying into the tree cannot disturb the walk. Links to folders are not followed.
std::error_code MatchingFiles(const std::string& folder, std::string_view pattern, std::vector<fs::path>& files) {
  // An error in the walk itself ends the loop and is returned, with the files found so far left in
  // the list. Failing to learn one entry's type goes into a separate code and only skips that
  // entry.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && MatchNamePattern(it->path().filename().string(), pattern)) {
      files.push_back(it->path());
    }
  }
  return ec;
}

std::error_code Remove(const fs::path& path) {
  std::error_code ec;
  // Removing a path that is already gone sets no error, so it counts as success.
  fs::remove(path, ec);
  return ec;
}

bool IsLink(const fs::path& path) {
  std::error_code ec;
  // The status is that of the link itself, so a link whose target is missing is still recognised.
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// DeleteDirectory without its log line; stops at the first failure, which it gives back.
std::error_code RemoveTree(const fs::path& dir) {
  // This test must come first: listing a linked folder would show the target's entries, and they
  // would then be deleted.
  if (IsLink(dir)) return Remove(dir);
  // The entries are collected before the first deletion, so the listing never runs over a folder
  // that is changing.
  std::vector<fs::path> files, folders;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // The directory test follows links, so the extra link test puts a linked folder among the
    // files, where only the link is removed.
    std::error_code kind;
    (it->is_directory(kind) && !it->is_symlink(kind) ? folders : files).push_back(it->path());
  }
  if (ec) return ec;
  for (const fs::path& file : files) {
    // Links skip the permission step, since only the link goes and not what it points to.
    if (!IsLink(file)) FileIo::AddOwnerReadWrite(file);
    if ((ec = Remove(file))) return ec;
  }
  for (const fs::path& folder : folders) {
    if ((ec = RemoveTree(folder))) return ec;
  }
  // A folder can be removed only once it is empty, so this has to come last.
  return Remove(dir);
}

}  // namespace

// A missing folder is a logged failure here, because listing it sets an error. SafeDeleteDir tests
// for the folder first and reports success instead.
bool FileHelper::DeleteDirectory(const std::string& dirPath) {
  static constexpr FileGuard::FailureFormat<1> kFailed = "DeleteDirectory failed! path = {0} with err = {1}";
  return FileGuard::Run(
      false, [&] { return FileGuard::Succeeded(RemoveTree(dirPath), kFailed, dirPath); }, kFailed, dirPath);
}

bool FileHelper::SafeClearDir(const std::string& folderPath) {
  if (folderPath.empty()) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "SafeClearDir failed! path = {0} with err = {1}";
  return FileGuard::Run(
      false,
      [&] {
        std::error_code ec;
        if (DirExists(folderPath)) ec = RemoveTree(folderPath);
        // Creation runs only if the removal succeeded, or if there was no folder to remove.
        if (!ec) fs::create_directories(folderPath, ec);
        return FileGuard::Succeeded(ec, kFailed, folderPath);
      },
      kFailed, folderPath);
}

bool FileHelper::SafeDeleteDir(const std::string& folderPath) {
  if (folderPath.empty()) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "SafeDeleteDir failed! path = {0} with err: {1}";
  return FileGuard::Run(
      false,
      [&] { return !DirExists(folderPath) || FileGuard::Succeeded(RemoveTree(folderPath), kFailed, folderPath); },
      kFailed, folderPath);
}

bool FileHelper::SafeDeleteFiles(const std::string& folderPath, std::string_view reg) {
  if (folderPath.empty() || !DirExists(folderPath)) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "SafeDeleteFiles failed! path = {0} with err: {1}";
  return FileGuard::Run(
      false,
      [&] {
        std::vector<fs::path> files;
        // If the listing fails part-way, nothing is deleted, not even the files already found.
        if (!FileGuard::Succeeded(MatchingFiles(folderPath, reg, files), kFailed, folderPath)) return false;
        // The result is dropped on purpose, so true means that the listing worked, not that each
        // file was deleted.
        for (const fs::path& file : files) SafeDeleteFile(file.string());
        return true;
      },
      kFailed, folderPath);
}

bool FileHelper::SafeCopyDir(const std::string& fromDir, const std::string& toDir, std::string_view reg) {
  if (fromDir.empty() || !DirExists(fromDir)) return false;
  static constexpr FileGuard::FailureFormat<2> kFailed = "SafeCopyDir failed! fromDir = {0}, toDir = {1}, with err = {2}";
  return FileGuard::Run(
      false,
      [&] {
        std::vector<fs::path> files;
        if (!FileGuard::Succeeded(MatchingFiles(fromDir, reg, files), kFailed, fromDir, toDir)) return false;
        for (const fs::path& file : files) {
          const std::string from = file.string();
          // The walk's paths start with fromDir as written, so its first occurrence is at the start.
          const size_t at = from.find(fromDir);
          // With "a/src" and "b/dst", "a/src/x.txt" loses five characters and becomes
          // "b/dst/x.txt". Both folders must agree on a trailing separator: "a/src/" with "b/dst"
          // would give "b/dstx.txt".
          SafeCopyFile(from, toDir + from.substr(at + fromDir.size()));
        }
        return true;
      },
      kFailed, fromDir, toDir);
}

int64_t FileHelper::GetFilesCount(const std::string& path) {
  int64_t count = 0;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // A link to a folder fails this test and the next one, so it is neither entered nor counted. A
    // link to a regular file does count.
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
      count += GetFilesCount(it->path().string());
    } else if (it->is_regular_file(typeError)) {
      ++count;
    }
  }
  // Each level of the recursion reports only its own listing error, so an unreadable sub-folder
  // does not end the count in its parent.
  if (ec) engine::LogError("{0}", ec.message());
  return count;
}

}  // namespace Common::Utils
