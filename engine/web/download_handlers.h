// The download handlers a web request can hand its body to: memory, a file, a picture, a sound, a
// content bundle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/bundle_cache.h"
#include "engine/core/status.h"
#include "engine/media/png.h"
#include "engine/media/wav.h"
#include "engine/web/download_handler.h"

namespace engine {

// Keeps every whole body it receives, error answers (status ≥ 400) included, since servers explain
// errors there. A transfer that ends without a whole response leaves it empty. bytes() and text()
// read it once the request is done (or, partly, while it runs). The handlers that decode a body
// build on it.
class MemoryDownload : public DownloadHandler {
 public:
  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override;
  std::span<const std::uint8_t> bytes() const override { return body_; }
  // The body, moved out (bytes() is empty afterwards): for a caller that keeps it.
  std::vector<std::uint8_t> TakeBytes() { return std::move(body_); }

 protected:
  std::vector<std::uint8_t>& body() { return body_; }

 private:
  std::vector<std::uint8_t> body_;
};

// Streams the body into a temporary file beside `path` (its missing parent folders are created),
// renamed onto `path` when a whole answer below 400 has arrived (an empty body gives an empty file).
// Otherwise — aborted, failed, timed out, an error status, or the handler destroyed mid-transfer —
// the temporary file is deleted and whatever was at `path` before stays as it was. Temporary files
// that a killed process left beside `path` are deleted when the next download to `path` opens its own.
//
// It keeps the CRC-32 of the bytes it wrote, so a caller that checks the file's checksum need not
// read the file back.
class FileDownload : public DownloadHandler {
 public:
  explicit FileDownload(std::filesystem::path path);
  ~FileDownload() override;
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override;

  const std::filesystem::path& path() const { return path_; }
  // CRC-32 of the body bytes written so far (decoded, as they are in the file): that of the whole
  // file once the download completed.
  std::uint32_t crc32() const { return crc_; }

 private:
  bool Open();
  void CloseFile();
  void Discard();

  std::filesystem::path path_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> write_buffer_;  // file_'s stdio buffer, freed after it is closed
  std::uint32_t crc_ = 0;
};

// Receives the file into memory and, for a whole answer below 400, decodes it into an RGBA8
// picture; a body that is not a PNG picture fails the request with the decoder's reason. bytes() is
// the file as received.
class TextureDownload : public MemoryDownload {
 public:
  bool Complete(long status) override;

  // The decoded picture; none before success.
  const std::optional<RgbaImage>& image() const { return image_; }

 private:
  std::optional<RgbaImage> image_;
};

// The sound formats a clip download can be asked for. Unknown: recognised from the bytes.
enum class AudioType { Unknown, Wav };

// Receives the file into memory and, for a whole answer below 400, decodes it as `type`; a body
// that is not a readable sound of that type fails the request with the decoder's reason.
class AudioClipDownload : public MemoryDownload {
 public:
  explicit AudioClipDownload(AudioType type = AudioType::Unknown) : type_(type) {}

  bool Complete(long status) override;

  AudioType type() const { return type_; }
  // The decoded sound; none before success.
  const std::optional<WavData>& clip() const { return clip_; }

 private:
  AudioType type_;
  std::optional<WavData> clip_;
};

// Receives a content bundle file into memory. When the answer is below 400 and whole:
//   * with an expected CRC-32 other than kNoCrc, the bytes must have it, or the request fails
//     ("CRC mismatch for bundle <name>: expected <8 hex digits>, got <8 hex digits>");
//   * with a cache, the verified bytes are stored there as <name>/<hash> and path() names the file.
// With a cache entry present, the request makes no transfer: the cached file is read (and checked
// against the expected CRC-32; a cached file that fails the check is deleted and fetched again).
// Error answers (≥ 400) are not kept. The bundle is bytes() and, when cached, path().
class BundleDownload : public MemoryDownload {
 public:
  static constexpr std::uint32_t kNoCrc = 0;

  // Without a cache.
  explicit BundleDownload(std::uint32_t expectedCrc = kNoCrc, std::string name = {});
  // Through `cache`, which must outlive the handler.
  BundleDownload(BundleCache& cache, std::string name, Hash128 hash, std::uint32_t expectedCrc = kNoCrc);

  bool ServeLocally() override;
  bool Complete(long status) override;

  // The cached bundle file; empty without a cache or before the bundle is there.
  const std::filesystem::path& path() const { return path_; }
  // True when the bundle came from the cache without a transfer.
  bool fromCache() const { return from_cache_; }

 private:
  Status CrcCheck(const std::vector<std::uint8_t>& bytes) const;

  BundleCache* cache_ = nullptr;
  std::string name_;
  Hash128 hash_;
  std::uint32_t expected_crc_;
  std::filesystem::path path_;
  bool from_cache_ = false;
};

}  // namespace engine
