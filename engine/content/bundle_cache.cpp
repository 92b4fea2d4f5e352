// The local cache of content bundles, one file per bundle name and 128-bit version hash.
#include "engine/content/bundle_cache.h"

#include <system_error>
#include <vector>

#include "engine/core/atomic_write.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"
#include "engine/core/posix_file.h"
#include "engine/core/whole_file.h"

namespace engine {

namespace {
// Keeps bundle files on disk as root/name/hash/__data, with the hash as 32 lowercase hex digits.
// Path builds that address, and Has, Read, Store and Remove all go through it. Names and Versions
// list the folders afresh on each call, so what is on disk is their only index. ClearName and
// Clear share ClearFolder, which picks out versions by folder names that parse as hashes and
// leaves other files alone.
constexpr const char* kDataFile = "__data";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Status NoRoot() { return Status(StatusCode::io_error, "the bundle cache has no root folder"); }
Status RefusedName(std::string_view name) {
  return Status(StatusCode::refused_path, "invalid bundle name \"" + std::string(name) + "\"");
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  // Exactly two digits for each of the 16 bytes: a prefix, dashes or spaces make the text invalid.
  if (hex.size() != 32) return std::nullopt;
  Hash128 hash;
  for (size_t i = 0; i < 16; ++i) {
    int hi = HexValue(hex[2 * i]);
    int lo = HexValue(hex[2 * i + 1]);
    // HexValue gives -1 for a character that is no hex digit, so one bad digit refuses the whole
    // hash.
    if (hi < 0 || lo < 0) return std::nullopt;
    // The pair "a7" gives 10 * 16 + 7 = 167.
    hash.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return hash;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint8_t b : bytes) {
    // The high half comes first, as Parse reads it: 167 >> 4 is 10, "a", and 167 & 15 is 7, "7".
    // Parse also takes uppercase, but the text here is lowercase, so one hash has one folder name.
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

BundleCache& BundleCache::Default() { return Engine::Current().services().Get<BundleCache>(); }

bool BundleCache::IsValidName(std::string_view name) {
  return IsPlainPathSegment(name);
}

std::filesystem::path BundleCache::Path(std::string_view name, const Hash128& hash) const {
  // An empty path means there is no address; Has and Remove test for it. Read and Store check the
  // root and the name themselves first, to say which was at fault.
  if (root_.empty() || !IsValidName(name)) return {};
  return root_ / std::string(name) / hash.ToString() / kDataFile;
}

bool BundleCache::Has(std::string_view name, const Hash128& hash) const {
  std::filesystem::path path = Path(name, hash);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

Result<std::vector<std::uint8_t>> BundleCache::Read(std::string_view name, const Hash128& hash) const {
  if (root_.empty()) return NoRoot();
  if (!IsValidName(name)) return RefusedName(name);
  return ReadWholeFile(Path(name, hash));
}

Status BundleCache::Store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes) {
  if (root_.empty()) return NoRoot();
  if (!IsValidName(name)) return RefusedName(name);
  const std::filesystem::path path = Path(name, hash);
  std::error_code ec;
  // Folders that already exist are no error, so storing a version again goes on to replace its
  // file.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return Status::FromError(ec, "cannot create " + path.parent_path().string() + ": " + ec.message());

  // Not flushed (see the class comment): the load-time checks stand behind it, as for the download
  // manager's files.
  std::filesystem::path failed_file;
  ec = ReplaceFileThroughTemp(
      path, 0666, /*durable=*/false, [&](int fd) { return posix::WriteFd(fd, bytes); }, &failed_file);
  if (ec) return Status::FromError(ec, "cannot write " + failed_file.string() + ": " + ec.message());
  return Status();
}

std::unordered_set<std::string> BundleCache::Names() const {
  std::unordered_set<std::string> names;
  if (root_.empty()) return names;
  std::error_code ec;
  // An error ends the loop, and the names found so far are returned. Whatever lies in the root is
  // listed, plain files too.
  for (auto it = std::filesystem::directory_iterator(root_, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

std::vector<Hash128> BundleCache::Versions(std::string_view name) const {
  std::vector<Hash128> versions;
  if (root_.empty() || !IsValidName(name)) return versions;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(root_ / std::string(name), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::optional<Hash128> hash = Hash128::Parse(it->path().filename().string());
    // A folder named like a hash counts only once its data file is there. Has looks under the
    // lowercase spelling.
    if (hash && Has(name, *hash)) versions.push_back(*hash);
  }
  return versions;
}

bool BundleCache::Remove(std::string_view name, const Hash128& hash) {
  std::filesystem::path path = Path(name, hash);
  if (path.empty()) return false;
  std::error_code ec;
  // The whole version folder goes, but the name's folder stays even when empty. Removing what is
  // not there is no error, so an absent version also gives true.
  std::filesystem::remove_all(path.parent_path(), ec);
  return !ec;
}

void BundleCache::DropDamaged(std::string_view name, const Hash128& hash) {
  // This only logs and removes the version; nothing here starts the fetch the message speaks of.
  LogWarning("Cached bundle {0} ({1}) is unreadable or damaged; fetching it again", name, hash.ToString());
  Remove(name, hash);
}

bool BundleCache::ClearName(std::string_view name) {
  if (root_.empty() || !IsValidName(name)) return false;
  return ClearFolder(root_ / std::string(name));
}

bool BundleCache::Clear() {
  if (root_.empty()) return false;
  // The folders are gathered first and cleared afterwards, because whether a directory iterator
  // sees changes made during its walk is unspecified.
  std::vector<std::filesystem::path> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(root_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code type_ec;
    // is_directory follows links, so is_symlink is asked first. Clear thus passes over a linked
    // name folder, while ClearName removes the link itself.
    if (!it->is_symlink(type_ec) && it->is_directory(type_ec)) names.push_back(it->path());
  }
  // A missing root holds nothing; any other failure to list it may leave versions behind.
  bool cleared = !ec || ec == std::errc::no_such_file_or_directory;
  // ClearFolder stands left of && so that it runs for every folder; the other way round, the first
  // failure would skip the rest.
  for (const std::filesystem::path& name : names) cleared = ClearFolder(name) && cleared;
  return cleared;
}

bool BundleCache::ClearFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // A link is never followed: it goes itself, as a version of the cache would.
  if (std::filesystem::is_symlink(folder, ec)) return std::filesystem::remove(folder, ec) || !ec;
  std::vector<std::filesystem::path> versions;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    // Entries with other names are left out, and so survive the clearing.
    if (Hash128::Parse(it->path().filename().string())) versions.push_back(it->path());
  }
  // A listing that breaks off returns before any version is deleted. A missing folder goes on and
  // counts as cleared.
  if (ec && ec != std::errc::no_such_file_or_directory) return false;
  bool cleared = true;
  for (const std::filesystem::path& version : versions) {
    std::error_code remove_ec;
    std::filesystem::remove_all(version, remove_ec);
    // One failed removal makes the result false, but the remaining versions are still tried.
    cleared = cleared && !remove_ec;
  }
  std::filesystem::remove(folder, ec);  // fails, and keeps it, while other files are in it
  // A folder kept because of other files does not make this false; only a version that could not
  // be removed does.
  return cleared;
}

}  // namespace engine
