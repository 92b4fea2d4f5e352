// The local cache of content bundles, one file per bundle name and 128-bit version hash.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <string_view>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/status.h"

namespace engine {

// A 128-bit version hash, written as 32 hexadecimal digits.
struct Hash128 {
  std::array<std::uint8_t, 16> bytes{};

  // Exactly 32 hexadecimal digits, either case; none otherwise.
  static std::optional<Hash128> Parse(std::string_view hex);
  // 32 lower-case hexadecimal digits.
  std::string ToString() const;

  friend bool operator==(const Hash128&, const Hash128&) = default;
};

// Bundles cached on disk as <root>/<name>/<hash>/__data.
//
// A name is one path segment: empty names, "." and "..", and names holding "/", "\" or a NUL are
// refused (Has is false, Path is empty, Store fails), so a name taken from a URL can never reach
// outside the root. The root may be shared with other files (the content cache folder also holds
// the download manager's files and the launcher's catalogs), which no operation here deletes.
// Every operation is synchronous and main-thread only, except that Store may run on several threads at
// once (it reads nothing but the root). Store writes a temporary file and renames it into place, so
// while the system runs a bundle is either whole in the cache or absent. It does not flush: the cache
// holds copies that can be fetched again, and every cached copy is checked when it is loaded (its CRC,
// then its archive), so one that a power loss left short or empty is dropped and fetched again; a flush
// per bundle was most of what a large update waited for.
class BundleCache {
 public:
  BundleCache() = default;
  explicit BundleCache(std::filesystem::path root) : root_(std::move(root)) {}

  // The current engine's cache, which its bundle requests use unless given another; it has no root
  // (and so holds nothing and stores nothing) until SetRoot, and goes with the engine.
  static BundleCache& Default();
  static constexpr ServiceStage kServiceStage = ServiceStage::Content;

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  static bool IsValidName(std::string_view name);

  // <root>/<name>/<hash>/__data; empty for a refused name or when there is no root.
  std::filesystem::path Path(std::string_view name, const Hash128& hash) const;
  bool Has(std::string_view name, const Hash128& hash) const;
  // The cached bytes; refused_path for a refused name, not_found when that version is not cached.
  Result<std::vector<std::uint8_t>> Read(std::string_view name, const Hash128& hash) const;
  // Caches `bytes` as that version of the bundle, replacing what was there. A refused name is
  // refused_path; a failed write says why with the system's code (storage_full for a full disk).
  Status Store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes);

  // Logs that this cached version is unreadable or damaged and deletes it, so that it is fetched again.
  void DropDamaged(std::string_view name, const Hash128& hash);

  // The cached versions of a name, in no particular order.
  std::vector<Hash128> Versions(std::string_view name) const;
  // The names that have a folder in the cache, from one read of the root: a caller asking Has of
  // thousands of bundles asks it only of these (none on a fresh install) instead of a stat each.
  std::unordered_set<std::string> Names() const;
  // Deletes one version, every version of a name, or every version of every name. Only the cache's
  // own version folders (<root>/<name>/<32 hex digits>/) go, and a name folder left empty: other
  // files under the root stay. True when nothing of it is left afterwards (also when nothing was
  // there); false for a refused name, without a root, or when the files could not be deleted.
  bool Remove(std::string_view name, const Hash128& hash);
  bool ClearName(std::string_view name);
  bool Clear();

 private:
  // Deletes the version folders in one name folder, then the name folder if it is left empty (a
  // link in the name folder's place is removed, never followed).
  static bool ClearFolder(const std::filesystem::path& folder);

  std::filesystem::path root_;
};

}  // namespace engine
