// Listing and reading the content source tree.
#include "app/contentc/source_tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "app/contentc/build_error.h"
#include "app/contentc/tree_walk.h"
#include "storage/file_io.h"

namespace contentc {

namespace {
// Length of the UTF-8 sequence starting at text[i], or 0 when it is not valid there.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  // The high bits of the first byte give the length: 0xE6 >> 4 is 0xE, so three bytes. A
  // continuation byte such as 0x80 matches no case and gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Also refuses a sequence cut off by the end of the text, which keeps the loop below in bounds.
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 0;
  }
  return n;
}

// Both tests follow links, so a link to a regular file passes and a dangling one counts as
// missing.
void RequireRegularFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw BuildError(file.string(), "no such file");
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError(file.string(), "not a regular file");
}
}  // namespace

std::vector<std::uint8_t> ReadSourceBytes(const std::filesystem::path& file) {
  RequireRegularFile(file);
  std::vector<std::uint8_t> bytes;
  if (std::error_code read = Common::Utils::FileIo::ReadAll(file, bytes)) {
    throw BuildError(file.string(), "cannot be read: " + read.message());
  }
  return bytes;
}

std::string ReadSourceFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes = ReadSourceBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

engine::posix::Fd OpenSourceFile(const std::filesystem::path& file) {
  // Must come before the open: opening a fifo read-only would block until a writer appears.
  RequireRegularFile(file);
  std::error_code ec;
  engine::posix::Fd in = engine::posix::Open(file, O_RDONLY, ec);
  if (ec) throw BuildError(file.string(), "cannot be read: " + ec.message());
  return in;
}

std::uint64_t SourceFileSize(const std::filesystem::path& file) {
  // Opening first makes an unreadable file fail here, and fstat then measures the very file that
  // was opened.
  engine::posix::Fd in = OpenSourceFile(file);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) throw BuildError(file.string(), "cannot be read: " + engine::posix::LastError().message());
  return static_cast<std::uint64_t>(st.st_size);
}

std::string KeyProblem(const std::string& key) {
  // The loop steps by whole characters: i grows by n at the end, so the tests below see only first
  // bytes.
  for (std::size_t i = 0; i < key.size();) {
    std::size_t n = Utf8Length(key, i);
    if (n == 0) return "the path is not valid UTF-8";
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (n == 1 && (c < 0x20 || c == 0x7F)) return "the path holds a control character";
    if (c == '\\') return "the path holds a backslash";
    if (c == '{' || c == '}') return "the path holds a brace, which internal ids read as a placeholder";
    i += n;
  }
  // The size test keeps key.size() - 7 from wrapping below zero for short keys.
  if (key.size() >= 7 && key.compare(key.size() - 7, 7, ".bundle") == 0) return "a key ending in \".bundle\" would read as a bundle's key";
  return {};
}

std::vector<SourceAsset> ScanSourceTree(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded) {
  std::vector<SourceAsset> assets;
  // The root is both the folder walked and the tree that links must stay inside. The loop variable
  // is a non-const reference so that the strings can be moved out; KeyProblem runs before the
  // moves because its error still needs the path.
  for (TreeFile& found : WalkTree(root, root, excluded)) {
    if (std::string problem = KeyProblem(found.relative); !problem.empty()) throw BuildError(found.file.string(), problem);
    assets.push_back({std::move(found.relative), std::move(found.file)});
  }
  return assets;
}

}  // namespace contentc
