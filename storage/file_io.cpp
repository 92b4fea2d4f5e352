// Whole-file reads, writes, copies and atomic replacement on POSIX calls.
#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/atomic_write.h"
#include "engine/core/posix_file.h"
#include "engine/core/temp_files.h"
#include "engine/core/whole_file.h"

namespace Common::Utils::FileIo {

using engine::posix::Fd;
using engine::posix::LastError;
using engine::posix::Open;
using engine::posix::ReadFd;
using engine::posix::WriteFd;

void AddOwnerReadWrite(const std::filesystem::path& path) noexcept {
  using std::filesystem::perms;
  std::error_code ec;
  const perms wanted = perms::owner_read | perms::owner_write;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  // Mode 0444 masked with 0600 leaves 0400, so the write bit is missing and the file becomes 0644;
  // mode 0600 returns here without a change.
  if (ec || (st.permissions() & wanted) == wanted) return;
  std::filesystem::permissions(path, wanted, std::filesystem::perm_options::add, ec);
}

std::error_code CreateParentFolders(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return ec;
}

std::error_code ReadAll(const std::filesystem::path& path, std::vector<uint8_t>& data) {
  return engine::ReadWholeFile(path, data);
}

std::error_code WriteAll(const std::filesystem::path& path, std::span<const uint8_t> data) {
  std::error_code ec;
  Fd out = Open(path, O_WRONLY | O_CREAT | O_TRUNC, ec);
  if (!ec) ec = WriteFd(out.get(), data);
  // close(2) can report a write error that the writes themselves did not, so its result counts
  // too. After a failed write this step is skipped and the first error is kept.
  if (!ec) ec = out.Close();
  return ec;
}

std::filesystem::path TempPathBeside(const std::filesystem::path& target) { return engine::TempPathBeside(target); }

std::error_code ReplaceAtomically(const std::filesystem::path& target, std::span<const uint8_t> data) {
  return engine::ReplaceFileAtomically(target, data);
}

std::error_code CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, bool durable) {
  std::error_code ec;
  Fd in = Open(from, O_RDONLY, ec);
  if (ec) return ec;
  struct stat st {};
  // Asking the open descriptor, not the path, ties the mode to the file being read even if the
  // path is replaced meanwhile.
  if (::fstat(in.get(), &st) != 0) return LastError();
  // The mask keeps only the rwx bits: 0104755 becomes 0755, so setuid, setgid and sticky are not
  // carried over.
  return engine::ReplaceFileThroughTemp(to, st.st_mode & 0777, durable, [&](int fd) -> std::error_code {
    // The mode given to open() is masked by the umask; the copy gets the source's bits as they are.
    if (::fchmod(fd, st.st_mode & 0777) != 0) return LastError();
    uint8_t chunk[65536];
    std::error_code read_error;
    for (;;) {
      size_t n = ReadFd(in.get(), chunk, sizeof chunk, read_error);
      // Zero bytes means end of file or a failed read; read_error is empty only in the first case,
      // so a short copy is not taken for a complete one.
      if (n == 0) return read_error;
      if (std::error_code write_error = WriteFd(fd, std::span<const uint8_t>(chunk, n))) return write_error;
    }
  });
}

std::error_code MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  if (errno != EXDEV) return LastError();
  // Durable, because the source is deleted next: without the flush a crash could lose both copies.
  if (std::error_code ec = CopyReplacing(from, to, true)) return ec;
  // If unlink fails, `to` already holds the new content and `from` still exists, yet the caller
  // gets an error.
  return ::unlink(from.c_str()) != 0 ? LastError() : std::error_code();
}

}  // namespace Common::Utils::FileIo
