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
  return FileGuard::Run(
      false,
      [&] {
        if (FileExists(filePath)) {
          // A link is removed as a link; the file it points to keeps its bits.
          if (!fs::is_symlink(filePath)) FileIo::AddOwnerReadWrite(filePath);
          fs::remove(filePath);
        }
        return true;
      },
      "SafeDeleteFile failed! path = {0} with err: {1}", filePath);
}

bool FileHelper::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (sourceFileName.empty()) return false;
  return FileGuard::Run(
      false,
      [&] {
        if (FileExists(sourceFileName)) {
          // rename(2) replaces the destination in one step; deleting it first would lose it whenever
          // the move then failed.
          FileIo::AddOwnerReadWrite(sourceFileName);
          FileIo::MoveReplacing(sourceFileName, destFileName);
        }
        return true;
      },
      "SafeRenameFile failed! path = {0} with err: {1}", sourceFileName);
}

bool FileHelper::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
  if (fromFile.empty() || !FileExists(fromFile)) return false;
  return FileGuard::Run(
      false,
      [&] {
        CheckFileDir(toFile);
        FileIo::CopyReplacing(fromFile, toFile, false);
        return true;
      },
      "SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}", fromFile, toFile);
}

}  // namespace Common::Utils
