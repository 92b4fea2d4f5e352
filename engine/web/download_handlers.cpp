// The download handlers: the shared parts, memory, files, pictures, sounds and bundles.
#include "engine/web/download_handlers.h"


#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/audio/sound_decoder.h"
#include "engine/content/integrity.h"
#include "engine/core/byte_order_mark.h"
#include "engine/core/crc32.h"
#include "engine/core/temp_files.h"

namespace engine {

// --- DownloadHandler ---

std::string DownloadHandler::text() const {
  return TextWithoutByteOrderMark(bytes());
}

bool DownloadHandler::Fail(Status failure) {
  failure_ = std::move(failure);
  return false;
}

// --- MemoryDownload ---

bool MemoryDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  body_.insert(body_.end(), data, data + size);
  return true;
}

bool MemoryDownload::Complete(long) { return true; }

void MemoryDownload::Abandon() { body_.clear(); }

// --- FileDownload ---

namespace {
// The error of the file call that just failed (errno), before anything else can change it.
std::error_code LastFileError() { return std::error_code(errno, std::generic_category()); }

// The transfer hands the body over in pieces of at most 16 KiB; through stdio's default buffer each
// piece became two write calls. A buffer the size of the transfer's receive buffer makes one write
// per receive instead (a 256 KiB file: 2 writes, not 32).
constexpr std::size_t kWriteBufferBytes = 128 * 1024;
}  // namespace

FileDownload::FileDownload(std::filesystem::path path) : path_(std::move(path)) {}

FileDownload::~FileDownload() { Discard(); }

bool FileDownload::Open() {
  if (file_) return true;
  if (path_.empty()) return Fail(Status(StatusCode::io_error, "download file path is empty"));
  temp_ = TempPathBeside(path_);
  // The folder usually exists: it is made only when the file cannot be created for want of it (a
  // stat of every parent per download cost more than the write of a small file).
  file_ = std::fopen(temp_.c_str(), "wb");
  const bool folder_missing = !file_ && (errno == ENOENT || errno == ENOTDIR) && path_.has_parent_path();
  if (folder_missing) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
      temp_.clear();
      return Fail(Status::FromError(ec, "cannot create folder " + path_.parent_path().string() + ": " + ec.message()));
    }
    file_ = std::fopen(temp_.c_str(), "wb");
  }
  if (!file_) {
    const std::error_code error = LastFileError();
    temp_.clear();
    return Fail(Status::FromError(error, "cannot write " + path_.string() + ": " + error.message()));
  }
  write_buffer_ = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
  std::setvbuf(file_, write_buffer_.get(), _IOFBF, kWriteBufferBytes);
  // A folder just made holds no temporary files of a killed process.
  if (!folder_missing) RemoveAbandonedTempFiles(path_);
  return true;
}

void FileDownload::CloseFile() {
  std::fclose(file_);
  file_ = nullptr;
  write_buffer_.reset();
}

bool FileDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  if (!Open()) return false;
  if (std::fwrite(data, 1, size, file_) != size) {
    const std::error_code error = LastFileError();
    Discard();
    return Fail(Status::FromError(error, "cannot write " + path_.string() + ": " + error.message()));
  }
  crc_ = Crc32Update(crc_, data, size);
  return true;
}

bool FileDownload::Complete(long status) {
  if (status >= 400) {
    Discard();
    return true;
  }
  if (!Open()) return false;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  write_buffer_.reset();
  if (!flushed || !closed) {
    const std::error_code error = LastFileError();
    Discard();
    return Fail(Status::FromError(error, "cannot write " + path_.string() + ": " + error.message()));
  }
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) {
    Discard();
    return Fail(Status::FromError(ec, "cannot move the download into place at " + path_.string() + ": " + ec.message()));
  }
  temp_.clear();
  return true;
}

void FileDownload::Abandon() { Discard(); }

void FileDownload::Discard() {
  if (file_) CloseFile();
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
}

// --- TextureDownload ---

bool TextureDownload::Complete(long status) {
  if (status >= 400) return true;
  Result<RgbaImage> image = DecodePng(body());
  if (!image) return Fail(Status(image.code(), "texture: " + image.message()));
  image_ = std::move(*image);
  return true;
}

// --- AudioClipDownload ---

bool AudioClipDownload::Complete(long status) {
  if (status >= 400) return true;
  // An unknown type is recognised from the bytes: anything the sound decoder reads (WAV, Ogg, FLAC).
  Result<WavData> clip = type_ == AudioType::Wav ? ParseWav(body()) : DecodeSound(body());
  if (!clip) return Fail(Status(clip.code(), "audio clip: " + clip.message()));
  clip_ = std::move(*clip);
  return true;
}

// --- BundleDownload ---

BundleDownload::BundleDownload(std::uint32_t expectedCrc, std::string name)
    : name_(std::move(name)), expected_crc_(expectedCrc) {}

BundleDownload::BundleDownload(BundleCache& cache, std::string name, Hash128 hash, std::uint32_t expectedCrc)
    : cache_(&cache), name_(std::move(name)), hash_(hash), expected_crc_(expectedCrc) {}

Status BundleDownload::CrcCheck(const std::vector<std::uint8_t>& bytes) const {
  static_assert(kNoCrc == 0, "CheckBundleCrc skips the check for a CRC of 0");
  return CheckBundleCrc(bytes, expected_crc_, name_);
}

bool BundleDownload::ServeLocally() {
  if (!cache_ || !cache_->Has(name_, hash_)) return false;
  std::optional<std::vector<std::uint8_t>> cached = cache_->Read(name_, hash_);
  if (!cached || !CrcCheck(*cached)) {
    cache_->DropDamaged(name_, hash_);
    return false;
  }
  body() = std::move(*cached);
  path_ = cache_->Path(name_, hash_);
  from_cache_ = true;
  return true;
}

bool BundleDownload::Complete(long status) {
  if (status >= 400) {
    body().clear();
    return true;
  }
  if (Status crc = CrcCheck(body()); !crc) {
    body().clear();
    return Fail(std::move(crc));
  }
  if (!cache_) return true;
  if (Status stored = cache_->Store(name_, hash_, body()); !stored) {
    body().clear();
    return Fail(Status(stored.code(), "cannot cache bundle " + name_ + ": " + stored.message()));
  }
  path_ = cache_->Path(name_, hash_);
  return true;
}

}  // namespace engine
