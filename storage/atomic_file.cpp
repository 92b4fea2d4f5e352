// AtomicFile: write a temporary file beside the target, flush it and rename it into place.
#include "storage/atomic_file.h"

#include <span>

#include "storage/file_guard.h"
#include "storage/file_io.h"

namespace Common::Utils {

namespace {

// Both public writers pass their bytes through one helper that creates the parent folders and then
// replaces the target atomically. The work runs inside FileGuard with the caller's own failure
// format, so each log line names the method that was called. An empty path returns before that,
// with invalid_argument and no log line.
bool Replace(const std::string& path, std::span<const uint8_t> data, FileGuard::FailureFormat<1> format,
             std::error_code* error) {
  if (path.empty()) {
    if (error) *error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return FileGuard::Run(
      false,
      [&] {
        std::error_code ec = FileIo::CreateParentFolders(path);
        // Skipped when the folders could not be made, so the reported error is the first one.
        if (!ec) ec = FileIo::ReplaceAtomically(path, data);
        if (ec && error) *error = ec;
        return FileGuard::Succeeded(ec, format, path);
      },
      format, path);
}

}  // namespace

bool AtomicFile::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data, std::error_code* error) {
  return Replace(path, data, "AtomicFile.WriteAllBytes failed! path = {0} with err = {1}", error);
}

bool AtomicFile::WriteAllText(const std::string& path, std::string_view text, std::error_code* error) {
  return Replace(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                 "AtomicFile.WriteAllText failed! path = {0} with err = {1}", error);
}

}  // namespace Common::Utils
