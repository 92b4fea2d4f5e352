// Download handler for content bundles: checksum verification and the local bundle cache.
#include "engine/web/bundle_download.h"

#include <algorithm>
#include <cstdio>

#include "engine/content/integrity.h"
#include "engine/core/log.h"

namespace engine {

// Gathers a bundle in memory and accepts it once its checksum agrees, if one is expected.
// ServeLocally comes first and on a cache hit fills bytes_ and path_ itself, so ReceiveData and
// Complete are not called. Otherwise the pieces pile up in bytes_ until Complete checks them and,
// given a cache, stores them.
BundleDownload::BundleDownload(std::uint32_t expectedCrc, std::string name)
    : name_(std::move(name)), expected_crc_(expectedCrc) {}

BundleDownload::BundleDownload(BundleCache& cache, std::string name, Hash128 hash, std::uint32_t expectedCrc)
    : cache_(&cache), name_(std::move(name)), hash_(hash), expected_crc_(expectedCrc) {}

std::optional<std::string> BundleDownload::Mismatch(const std::vector<std::uint8_t>& bytes) const {
  static_assert(kNoCrc == 0, "BundleCrcMismatch skips the check for a CRC of 0");
  return BundleCrcMismatch(bytes, expected_crc_, name_);
}

bool BundleDownload::ServeLocally() {
  if (!cache_ || !cache_->Has(name_, hash_)) return false;
  std::optional<std::vector<std::uint8_t>> cached = cache_->Read(name_, hash_);
  // An unreadable entry and one with the wrong checksum end alike: returning false lets the
  // request go on to a transfer, so a bad entry does not fail it.
  if (!cached || Mismatch(*cached)) {
    cache_->DropDamaged(name_, hash_);
    return false;
  }
  bytes_ = std::move(*cached);
  path_ = cache_->Path(name_, hash_);
  from_cache_ = true;
  return true;
}

bool BundleDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  bytes_.insert(bytes_.end(), data, data + size);
  return true;
}

bool BundleDownload::Complete(long status) {
  if (status >= 400) {
    bytes_.clear();
    return true;
  }
  if (std::optional<std::string> mismatch = Mismatch(bytes_)) {
    bytes_.clear();
    return Fail(*mismatch);
  }
  if (!cache_) return true;
  std::string error;
  // A failed store fails the request even though the bytes passed their check, and path_ stays
  // empty.
  if (!cache_->Store(name_, hash_, bytes_, &error)) {
    bytes_.clear();
    return Fail("cannot cache bundle " + name_ + ": " + error);
  }
  path_ = cache_->Path(name_, hash_);
  return true;
}

}  // namespace engine
