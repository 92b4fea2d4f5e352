// Whole-file reads, writes, copies and atomic replacement on POSIX calls.
#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/core/temp_files.h"

namespace Common::Utils::FileIo {

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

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
  void Close() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno("close");
  }

 private:
  int fd_;
};

Fd Open(const std::filesystem::path& path, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno("open");
  return Fd(fd);
}

void WriteFd(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write");
    }
    if (n == 0) throw std::system_error(EIO, std::system_category(), "write");
    done += static_cast<size_t>(n);
  }
}

// Reads up to `size` bytes; 0 means end of file.
size_t ReadFd(int fd, uint8_t* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowErrno("read");
  }
}

void Sync(int fd) {
  if (::fsync(fd) != 0) ThrowErrno("fsync");
}

// Makes a rename in `folder` survive a crash. Some file systems cannot sync a folder; the rename has
// happened by then, so that is not worth failing for.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno("rename");
}

// Runs `fill(fd)` on a new temporary file beside `target` and renames it over `target`; the temporary
// file never outlives a failure.
template <typename Fill>
void ReplaceThroughTemp(const std::filesystem::path& target, mode_t mode, bool durable, Fill fill) {
  if (target.empty()) throw std::system_error(ENOENT, std::system_category(), "open");
  engine::RemoveAbandonedTempFiles(target);
  const std::filesystem::path temp = TempPathBeside(target);
  Fd out = Open(temp, O_WRONLY | O_CREAT | O_EXCL, mode);
  try {
    fill(out.get());
    if (durable) Sync(out.get());
    out.Close();
    Rename(temp, target);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (durable) SyncFolder(target.parent_path());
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

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  Fd in = Open(path, O_RDONLY);
  std::vector<uint8_t> data;
  struct stat st {};
  if (::fstat(in.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    data.reserve(static_cast<size_t>(st.st_size));
  }
  // Sizes from stat are only a hint: the file may grow, and some files report 0.
  uint8_t chunk[65536];
  for (;;) {
    size_t n = ReadFd(in.get(), chunk, sizeof chunk);
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  in.Close();
  return data;
}

void WriteAll(const std::filesystem::path& path, std::span<const uint8_t> data) {
  Fd out = Open(path, O_WRONLY | O_CREAT | O_TRUNC);
  WriteFd(out.get(), data);
  out.Close();
}

std::filesystem::path TempPathBeside(const std::filesystem::path& target) { return engine::TempPathBeside(target); }

void ReplaceAtomically(const std::filesystem::path& target, std::span<const uint8_t> data) {
  ReplaceThroughTemp(target, 0666, true, [&](int fd) { WriteFd(fd, data); });
}

void CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, bool durable) {
  Fd in = Open(from, O_RDONLY);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) ThrowErrno("fstat");
  ReplaceThroughTemp(to, st.st_mode & 0777, durable, [&](int fd) {
    // The mode given to open() is masked by the umask; the copy gets the source's bits as they are.
    if (::fchmod(fd, st.st_mode & 0777) != 0) ThrowErrno("fchmod");
    uint8_t chunk[65536];
    for (;;) {
      size_t n = ReadFd(in.get(), chunk, sizeof chunk);
      if (n == 0) break;
      WriteFd(fd, std::span<const uint8_t>(chunk, n));
    }
  });
}

void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  if (errno != EXDEV) ThrowErrno("rename");
  CopyReplacing(from, to, true);
  if (::unlink(from.c_str()) != 0) ThrowErrno("unlink");
}

}  // namespace Common::Utils::FileIo
