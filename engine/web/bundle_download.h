// Download handler for content bundles: checksum verification and the local bundle cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/bundle_cache.h"
#include "engine/web/download_handler.h"

namespace engine {

// Receives a bundle file into memory. When the answer is below 400 and whole:
//   * with an expected CRC-32 other than kNoCrc, the bytes must have it, or the request fails
//     ("CRC mismatch for bundle <name>: expected <8 hex digits>, got <8 hex digits>");
//   * with a cache, the verified bytes are stored there as <name>/<hash> and path() names the file.
// With a cache entry present, the request makes no transfer: the cached file is read (and checked
// against the expected CRC-32; a cached file that fails the check is deleted and fetched again).
// Error answers (≥ 400) are not kept. The bundle is bytes() and, when cached, path().
class BundleDownload : public DownloadHandler {
 public:
  static constexpr std::uint32_t kNoCrc = 0;

  // Without a cache.
  explicit BundleDownload(std::uint32_t expectedCrc = kNoCrc, std::string name = {});
  // Through `cache`, which must outlive the handler.
  BundleDownload(BundleCache& cache, std::string name, Hash128 hash, std::uint32_t expectedCrc = kNoCrc);

  bool ServeLocally() override;
  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override { bytes_.clear(); }
  std::span<const std::uint8_t> bytes() const override { return bytes_; }

  // The cached bundle file; empty without a cache or before the bundle is there.
  const std::filesystem::path& path() const { return path_; }
  // True when the bundle came from the cache without a transfer.
  bool fromCache() const { return from_cache_; }

 private:
  std::optional<std::string> Mismatch(const std::vector<std::uint8_t>& bytes) const;

  BundleCache* cache_ = nullptr;
  std::string name_;
  Hash128 hash_;
  std::uint32_t expected_crc_;
  std::vector<std::uint8_t> bytes_;
  std::filesystem::path path_;
  bool from_cache_ = false;
};

}  // namespace engine
