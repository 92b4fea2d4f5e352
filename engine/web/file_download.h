// Download handler that writes the response body to a file as it arrives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/web/download_handler.h"

namespace engine {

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
  void Discard();

  std::filesystem::path path_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  std::uint32_t crc_ = 0;
};

}  // namespace engine
