// Whole-file reads in chunks over one descriptor.
#include "engine/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/core/posix_file.h"

namespace engine {

// Reads a file in chunks into a byte vector that can outgrow the size fstat reported. The Result
// overload turns the error code into a Status, and the text reader copies that overload's bytes
// into a string.
std::error_code ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::error_code ec;
  posix::Fd in = posix::Open(path, O_RDONLY, ec);
  if (ec) return ec;
  struct stat st {};
  if (::fstat(in.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  // Sizes from stat are only a hint: the file may grow, and some files report 0.
  std::uint8_t chunk[65536];
  for (;;) {
    std::size_t n = posix::ReadFd(in.get(), chunk, sizeof chunk, ec);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // Close's error is taken only when reading went well, so an earlier read error is not
  // overwritten.
  if (!ec) ec = in.Close();
  // Drops the chunks read before a failure, so a partial file never reaches the caller.
  if (ec) bytes.clear();
  return ec;
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (std::error_code ec = ReadWholeFile(path, bytes)) return Status::FromError(ec, ec.message());
  return bytes;
}

Result<std::string> ReadWholeText(const std::filesystem::path& path) {
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.status();
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
