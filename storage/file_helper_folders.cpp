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
std::vector<fs::path> MatchingFiles(const std::string& folder, std::string_view pattern) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    std::error_code ec;
    if (entry.is_regular_file(ec) && MatchNamePattern(entry.path().filename().string(), pattern)) {
      files.push_back(entry.path());
    }
  }
  return files;
}

}  // namespace

void FileHelper::DeleteDirectory(const std::string& dirPath) {
  const fs::path dir(dirPath);
  if (fs::is_symlink(dir)) {
    fs::remove(dir);
    return;
  }
  std::vector<fs::path> files, folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    (entry.is_directory() && !entry.is_symlink() ? folders : files).push_back(entry.path());
  }
  for (const fs::path& file : files) {
    if (!fs::is_symlink(file)) FileIo::AddOwnerReadWrite(file);
    fs::remove(file);
  }
  for (const fs::path& folder : folders) DeleteDirectory(folder.string());
  fs::remove(dir);
}

bool FileHelper::SafeClearDir(const std::string& folderPath) {
  if (folderPath.empty()) return false;
  return FileGuard::Run(
      false,
      [&] {
        if (DirExists(folderPath)) DeleteDirectory(folderPath);
        fs::create_directories(folderPath);
        return true;
      },
      "SafeClearDir failed! path = {0} with err = {1}", folderPath);
}

bool FileHelper::SafeDeleteDir(const std::string& folderPath) {
  if (folderPath.empty()) return false;
  return FileGuard::Run(
      false,
      [&] {
        if (DirExists(folderPath)) DeleteDirectory(folderPath);
        return true;
      },
      "SafeDeleteDir failed! path = {0} with err: {1}", folderPath);
}

bool FileHelper::SafeDeleteFiles(const std::string& folderPath, std::string_view reg) {
  if (folderPath.empty() || !DirExists(folderPath)) return false;
  return FileGuard::Run(
      false,
      [&] {
        for (const fs::path& file : MatchingFiles(folderPath, reg)) SafeDeleteFile(file.string());
        return true;
      },
      "SafeDeleteFiles failed! path = {0} with err: {1}", folderPath);
}

bool FileHelper::SafeCopyDir(const std::string& fromDir, const std::string& toDir, std::string_view reg) {
  if (fromDir.empty() || !DirExists(fromDir)) return false;
  return FileGuard::Run(
      false,
      [&] {
        for (const fs::path& file : MatchingFiles(fromDir, reg)) {
          const std::string from = file.string();
          // The walk's paths start with fromDir as written, so its first occurrence is at the start.
          const size_t at = from.find(fromDir);
          SafeCopyFile(from, toDir + from.substr(at + fromDir.size()));
        }
        return true;
      },
      "SafeCopyDir failed! fromDir = {0}, toDir = {1}, with err = {2}", fromDir, toDir);
}

int64_t FileHelper::GetFilesCount(const std::string& path) {
  int64_t count = 0;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
      count += GetFilesCount(it->path().string());
    } else if (it->is_regular_file(typeError)) {
      ++count;
    }
  }
  if (ec) engine::LogError("{0}", ec.message());
  return count;
}

}  // namespace Common::Utils
