// Download handler that writes the response body to a file as it arrives.
#include "engine/web/file_download.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/temp_files.h"

namespace engine {

// Writes a body to a temporary file and gives it the final name only at the end. Open runs lazily
// from the first ReceiveData or from Complete, and each failure after it goes through Discard. The
// destructor also calls Discard, so a handler dropped halfway leaves no open file.
FileDownload::FileDownload(std::filesystem::path path) : path_(std::move(path)) {}

FileDownload::~FileDownload() { Discard(); }

bool FileDownload::Open() {
  if (file_) return true;
  if (path_.empty()) return Fail("download file path is empty");
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return Fail("cannot create folder " + path_.parent_path().string() + ": " + ec.message());
  RemoveAbandonedTempFiles(path_);
  temp_ = TempPathBeside(path_);
  file_ = std::fopen(temp_.c_str(), "wb");
  if (!file_) {
    std::string reason = std::strerror(errno);
    temp_.clear();
    return Fail("cannot write " + path_.string() + ": " + reason);
  }
  return true;
}

bool FileDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  if (!Open()) return false;
  if (std::fwrite(data, 1, size, file_) != size) {
    // The reason is copied before Discard, whose close and remove can change errno.
    std::string reason = std::strerror(errno);
    Discard();
    return Fail("cannot write " + path_.string() + ": " + reason);
  }
  // Continues from the previous value: pieces "ab" and "c" give the CRC of "abc".
  crc_ = static_cast<std::uint32_t>(::crc32(crc_, data, static_cast<uInt>(size)));
  return true;
}

bool FileDownload::Complete(long status) {
  if (status >= 400) {
    Discard();
    return true;
  }
  // Does nothing when a piece already opened the file; an empty body gets its file here.
  if (!Open()) return false;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  // fclose ends the stream even when it fails, so the pointer is cleared before Discard could
  // close it again.
  file_ = nullptr;
  if (!flushed || !closed) {
    std::string reason = std::strerror(errno);
    Discard();
    return Fail("cannot write " + path_.string() + ": " + reason);
  }
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) {
    Discard();
    return Fail("cannot move the download into place at " + path_.string() + ": " + ec.message());
  }
  // With temp_ empty, the destructor's Discard has nothing to remove.
  temp_.clear();
  return true;
}

void FileDownload::Abandon() { Discard(); }

void FileDownload::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
}

}  // namespace engine
