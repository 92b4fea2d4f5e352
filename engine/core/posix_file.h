// Thin wrappers over POSIX file calls that retry on EINTR and report failures as error codes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace engine::posix {

// The error code of errno as it is now.
std::error_code LastError();

// Owns one file descriptor; Close() reports the close error that a destructor would have to drop.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ~Fd();
  int get() const { return fd_; }
  std::error_code Close();

 private:
  int fd_;
};

// open(2) with O_CLOEXEC; on failure the result holds no descriptor and `ec` says why.
Fd Open(const std::filesystem::path& path, int flags, std::error_code& ec, mode_t mode = 0666);

// Writes all of `data`, however many calls that takes.
std::error_code WriteFd(int fd, std::span<const std::uint8_t> data);

// Reads up to `size` bytes; 0 means end of file (or a failure, then in `ec`).
std::size_t ReadFd(int fd, std::uint8_t* buffer, std::size_t size, std::error_code& ec);

std::error_code Sync(int fd);

// Makes a rename in `folder` survive a crash. Some file systems cannot sync a folder; the rename has
// happened by then, so that is not worth failing for.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace engine::posix
