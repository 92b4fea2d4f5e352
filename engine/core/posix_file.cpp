// POSIX file calls with EINTR retried and errno turned into error codes.
#include "engine/core/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine::posix {

// Call it right after the failed call, before another one can overwrite errno.
std::error_code LastError() { return {errno, std::system_category()}; }

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

std::error_code Fd::Close() {
  // fd_ is cleared before the result is known, so the destructor does not close the number again,
  // which might by then belong to another file. EINTR is not retried for the same reason.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return LastError();
  return {};
}

Fd Open(const std::filesystem::path& path, int flags, std::error_code& ec, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  ec = fd < 0 ? LastError() : std::error_code();
  return Fd(fd);
}

std::error_code WriteFd(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // Without this, a write that takes nothing would loop forever.
    if (n == 0) return {EIO, std::system_category()};
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// ec is written only on failure, so it must be clear beforehand for a caller to tell end of file
// from an error.
std::size_t ReadFd(int fd, std::uint8_t* buffer, std::size_t size, std::error_code& ec) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      ec = LastError();
      return 0;
    }
  }
}

std::error_code Sync(int fd) { return ::fsync(fd) != 0 ? LastError() : std::error_code(); }

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace engine::posix
