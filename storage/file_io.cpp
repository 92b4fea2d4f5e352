// Whole-file reads, writes, copies and atomic replacement on POSIX calls.
#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "engine/core/temp_files.h"

namespace Common::Utils::FileIo {

namespace {

std::error_code LastError() { return {errno, std::system_category()}; }

// Owns one file descriptor; Close() reports the close error that a destructor would have to drop.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  std::error_code Close() {
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return LastError();
    return {};
  }

 private:
  int fd_;
};

// On failure the result holds no descriptor and `ec` says why.
Fd Open(const std::filesystem::path& path, int flags, std::error_code& ec, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  ec = fd < 0 ? LastError() : std::error_code();
  return Fd(fd);
}

std::error_code WriteFd(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return {EIO, std::system_category()};
    done += static_cast<size_t>(n);
  }
  return {};
}

// Reads up to `size` bytes; 0 means end of file (or a failure, then in `ec`).
size_t ReadFd(int fd, uint8_t* buffer, size_t size, std::error_code& ec) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) {
      ec = LastError();
      return 0;
    }
  }
}

std::error_code Sync(int fd) { return ::fsync(fd) != 0 ? LastError() : std::error_code(); }

// Makes a rename in `folder` survive a crash. Some file systems cannot sync a folder; the rename has
// happened by then, so that is not worth failing for.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : std::error_code();
}

// Runs `fill(fd)` (which gives an error code) on a new temporary file beside `target` and renames it
// over `target`; the temporary file never outlives a failure.
template <typename Fill>
std::error_code ReplaceThroughTemp(const std::filesystem::path& target, mode_t mode, bool durable, Fill fill) {
  if (target.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  engine::RemoveAbandonedTempFiles(target);
  const std::filesystem::path temp = TempPathBeside(target);
  std::error_code ec;
  Fd out = Open(temp, O_WRONLY | O_CREAT | O_EXCL, ec, mode);
  if (ec) return ec;
  ec = fill(out.get());
  if (!ec && durable) ec = Sync(out.get());
  if (!ec) ec = out.Close();
  if (!ec) ec = Rename(temp, target);
  if (ec) {
    ::unlink(temp.c_str());
    return ec;
  }
  if (durable) SyncFolder(target.parent_path());
  return {};
}

}  // namespace

void AddOwnerReadWrite(const std::filesystem::path& path) noexcept {
  using std::filesystem::perms;
  std::error_code ec;
  const perms wanted = perms::owner_read | perms::owner_write;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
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
  data.clear();
  std::error_code ec;
  Fd in = Open(path, O_RDONLY, ec);
  if (ec) return ec;
  struct stat st {};
  if (::fstat(in.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    data.reserve(static_cast<size_t>(st.st_size));
  }
  // Sizes from stat are only a hint: the file may grow, and some files report 0.
  uint8_t chunk[65536];
  for (;;) {
    size_t n = ReadFd(in.get(), chunk, sizeof chunk, ec);
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  if (!ec) ec = in.Close();
  if (ec) data.clear();
  return ec;
}

std::error_code WriteAll(const std::filesystem::path& path, std::span<const uint8_t> data) {
  std::error_code ec;
  Fd out = Open(path, O_WRONLY | O_CREAT | O_TRUNC, ec);
  if (!ec) ec = WriteFd(out.get(), data);
  if (!ec) ec = out.Close();
  return ec;
}

std::filesystem::path TempPathBeside(const std::filesystem::path& target) { return engine::TempPathBeside(target); }

std::error_code ReplaceAtomically(const std::filesystem::path& target, std::span<const uint8_t> data) {
  return ReplaceThroughTemp(target, 0666, true, [&](int fd) { return WriteFd(fd, data); });
}

std::error_code CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, bool durable) {
  std::error_code ec;
  Fd in = Open(from, O_RDONLY, ec);
  if (ec) return ec;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return LastError();
  return ReplaceThroughTemp(to, st.st_mode & 0777, durable, [&](int fd) -> std::error_code {
    // The mode given to open() is masked by the umask; the copy gets the source's bits as they are.
    if (::fchmod(fd, st.st_mode & 0777) != 0) return LastError();
    uint8_t chunk[65536];
    std::error_code read_error;
    for (;;) {
      size_t n = ReadFd(in.get(), chunk, sizeof chunk, read_error);
      if (n == 0) return read_error;
      if (std::error_code write_error = WriteFd(fd, std::span<const uint8_t>(chunk, n))) return write_error;
    }
  });
}

std::error_code MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  if (errno != EXDEV) return LastError();
  if (std::error_code ec = CopyReplacing(from, to, true)) return ec;
  return ::unlink(from.c_str()) != 0 ? LastError() : std::error_code();
}

}  // namespace Common::Utils::FileIo
