// Bundle file reads whose CRC-32 check is remembered per file identity.
#include "engine/content/bundle_file_check.h"

#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>

#include "engine/content/content_paths.h"
#include "engine/content/integrity.h"

namespace engine {

namespace {

struct IdentityHash {
  std::size_t operator()(const FileIdentity& file) const noexcept {
    std::size_t hash = 0;
    for (std::uint64_t part : {file.device, file.inode, static_cast<std::uint64_t>(file.size), static_cast<std::uint64_t>(file.modifiedSeconds),
                               static_cast<std::uint64_t>(file.modifiedNanoseconds)}) {
      hash = (hash ^ std::hash<std::uint64_t>()(part)) * 0x100000001B3ull;
    }
    return hash;
  }
};

// The coarsest modification times a file system keeps (FAT's) are 2 s apart: a file modified less
// than that before its check might be rewritten after it with the same time stamp.
constexpr std::int64_t kTimeStampGranularitySeconds = 2;
// Enough for every bundle a game has; past it the memo starts over rather than grow with every
// replaced file.
constexpr std::size_t kMaxRemembered = 4096;

// The files whose CRC passed, by identity, with the CRC they passed against.
class VerifiedFiles {
 public:
  bool Holds(const FileIdentity& file, std::uint32_t crc) {
    std::lock_guard lock(mutex_);
    auto found = crcs_.find(file);
    return found != crcs_.end() && found->second == crc;
  }
  void Remember(const FileIdentity& file, std::uint32_t crc, std::time_t checkedAt) {
    if (file.modifiedSeconds + kTimeStampGranularitySeconds >= checkedAt) return;
    std::lock_guard lock(mutex_);
    if (crcs_.size() >= kMaxRemembered) crcs_.clear();
    crcs_[file] = crc;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<FileIdentity, std::uint32_t, IdentityHash> crcs_;
};

VerifiedFiles& Verified() {
  static VerifiedFiles files;
  return files;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

Result<std::vector<std::uint8_t>> ReadCheckedBundleFile(const std::filesystem::path& path, std::uint32_t crc, const std::string& name) {
  if (crc == 0) return ReadContentFile(path);
  // The identity is taken before the read and compared after it, so bytes that changed while they
  // were read are never taken for the version that was checked.
  const std::time_t checkedAt = std::time(nullptr);
  const std::optional<FileIdentity> before = FileIdentity::Of(path);
  Result<std::vector<std::uint8_t>> bytes = ReadContentFile(path);
  if (!bytes) return bytes;
  auto unchanged = [&] { return before && FileIdentity::Of(path) == before; };
  if (before && Verified().Holds(*before, crc) && unchanged()) return bytes;
  if (Status check = CheckBundleCrc(*bytes, crc, name); !check) return check;
  if (unchanged()) Verified().Remember(*before, crc, checkedAt);
  return bytes;
}

}  // namespace engine
