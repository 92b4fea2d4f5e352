// FileHelper: guarded single-file delete, move and copy.
#include <filesystem>
#include <system_error>

#include "storage/file_guard.h"
#include "storage/file_helper.h"
#include "storage/file_io.h"

namespace Common::Utils {

namespace fs = std::filesystem;

bool FileHelper::SafeDeleteFile(const std::string& filePath) {
  if (filePath.empty()) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "SafeDeleteFile failed! path = {0} with err: {1}";
  return FileGuard::Run(
      false,
      [&] {
        std::error_code ec;
        if (FileExists(filePath)) {
          // A link is removed as a link; the file it points to keeps its bits.
          if (!fs::is_symlink(fs::symlink_status(filePath, ec))) FileIo::AddOwnerReadWrite(filePath);
          fs::remove(filePath, ec);
        }
        return FileGuard::Succeeded(ec, kFailed, filePath);
      },
      kFailed, filePath);
}

bool FileHelper::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (sourceFileName.empty()) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "SafeRenameFile failed! path = {0} with err: {1}";
  return FileGuard::Run(
      false,
      [&] {
        if (!FileExists(sourceFileName)) return true;
        // rename(2) replaces the destination in one step; deleting it first would lose it whenever
        // the move then failed.
        FileIo::AddOwnerReadWrite(sourceFileName);
        return FileGuard::Succeeded(FileIo::MoveReplacing(sourceFileName, destFileName), kFailed, sourceFileName);
      },
      kFailed, sourceFileName);
}

bool FileHelper::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
  if (fromFile.empty() || !FileExists(fromFile)) return false;
  static constexpr FileGuard::FailureFormat<2> kFailed = "SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}";
  return FileGuard::Run(
      false,
      [&] {
        std::error_code ec = FileIo::CreateParentFolders(toFile);
        if (!ec) ec = FileIo::CopyReplacing(fromFile, toFile, false);
        return FileGuard::Succeeded(ec, kFailed, fromFile, toFile);
      },
      kFailed, fromFile, toFile);
}

}  // namespace Common::Utils
