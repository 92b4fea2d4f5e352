// FileHelper: existence tests, the URL file-name rule and destination folder creation.
#include "storage/file_helper.h"

#include <filesystem>
#include <system_error>

#include "storage/file_guard.h"
#include "storage/file_io.h"

namespace Common::Utils {

namespace fs = std::filesystem;

// Answers questions about paths and prepares the folder a file will go into. The existence tests
// follow symbolic links and turn a failed lookup into false.
bool FileHelper::FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(fs::status(path, ec));
}

bool FileHelper::DirExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(fs::status(path, ec));
}

std::optional<std::string> FileHelper::GetFileNameFromUrl(std::string_view url) {
  const size_t slash = url.rfind('/');
  const size_t dot = url.rfind('.');
  if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash) return std::nullopt;
  // For "a/b/name.bundle" the slash is at 3 and the dot at 8, so five characters from 3 give
  // "/name".
  return std::string(url.substr(slash, dot - slash));
}

bool FileHelper::CheckFileDir(const std::string& filePath) {
  if (filePath.empty()) return false;
  static constexpr FileGuard::FailureFormat<1> kFailed = "CheckFileDir failed! path = {0} with err = {1}";
  // The same format serves both ways to fail: Succeeded logs an error code, and Run logs an
  // exception.
  return FileGuard::Run(
      false, [&] { return FileGuard::Succeeded(FileIo::CreateParentFolders(filePath), kFailed, filePath); }, kFailed,
      filePath);
}

}  // namespace Common::Utils
