// Write a temporary file beside the target, flush it, rename it into place and flush the folder.
#include "engine/core/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/posix_file.h"
#include "engine/core/temp_files.h"

namespace engine {

// Carries one error code through fill, flush, close and rename, so the first failure skips the
// later steps and ends in the unlink. ReplaceFileAtomically is the durable form, whose fill writes
// a span of bytes.
std::error_code ReplaceFileThroughTemp(const std::filesystem::path& target, mode_t mode, bool durable,
                                       const std::function<std::error_code(int fd)>& fill,
                                       std::filesystem::path* failed_file) {
  if (failed_file) *failed_file = target;
  if (target.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  RemoveAbandonedTempFiles(target);
  const std::filesystem::path temp = TempPathBeside(target);
  std::error_code ec;
  // O_EXCL makes the open fail when the name already exists, so this never writes into a file
  // someone else created.
  posix::Fd out = posix::Open(temp, O_WRONLY | O_CREAT | O_EXCL, ec, mode);
  if (ec) {
    if (failed_file) *failed_file = temp;
    return ec;
  }
  ec = fill(out.get());
  if (!ec && durable) ec = posix::Sync(out.get());
  // A close can still report a failed write, so it comes before the rename, while the target has
  // its old content.
  if (!ec) ec = out.Close();
  if (!ec && std::rename(temp.c_str(), target.c_str()) != 0) ec = posix::LastError();
  if (ec) {
    ::unlink(temp.c_str());
    return ec;
  }
  if (durable) posix::SyncFolder(target.parent_path());
  return {};
}

std::error_code ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                                      std::filesystem::path* failed_file) {
  return ReplaceFileThroughTemp(
      target, 0666, true, [&](int fd) { return posix::WriteFd(fd, data); }, failed_file);
}

}  // namespace engine
