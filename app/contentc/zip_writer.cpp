// Deterministic zip archives, written through a libzip source over a file descriptor.
#include "app/contentc/zip_writer.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/content/libzip_statics.h"
#include "engine/core/posix_file.h"

namespace contentc {

namespace {
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest a zip can say
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kUnixFileMode = 0100644;

[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
  std::string message = what + ": " + zip_error_strerror(error);
  throw std::runtime_error(message);
}

// The archive's output: a new, empty archive to libzip, whose writes go to `fd` in place (the caller
// owns the file and its name, so libzip makes no file of its own). libzip writes headers field by
// field, so writes are gathered and go out when the buffer fills, before a seek and at the end.
struct FdSink {
  static constexpr std::size_t kBuffer = 1 << 16;
  int fd;
  zip_error_t error;
  std::vector<std::uint8_t> pending;  // written next, at `position`
  off_t position = 0;                 // the file's offset (kept here: libzip asks for it often)
};

zip_int64_t SystemError(FdSink& sink, int code) {
  zip_error_set(&sink.error, code, errno);
  return -1;
}

bool Flush(FdSink& sink) {
  const std::error_code ec = engine::posix::WriteFd(sink.fd, sink.pending);
  sink.position += static_cast<off_t>(sink.pending.size());
  sink.pending.clear();
  return !ec;
}

zip_int64_t FdSinkCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  FdSink& sink = *static_cast<FdSink*>(state);
  switch (command) {
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:  // "no such archive yet": libzip starts an empty one and never reads
      zip_error_set(&sink.error, ZIP_ER_READ, ENOENT);
      return -1;
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&sink.error, data, length);
    case ZIP_SOURCE_BEGIN_WRITE:
      sink.pending.clear();
      sink.position = 0;
      if (::ftruncate(sink.fd, 0) != 0 || ::lseek(sink.fd, 0, SEEK_SET) != 0) return SystemError(sink, ZIP_ER_WRITE);
      return 0;
    case ZIP_SOURCE_WRITE: {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      sink.pending.insert(sink.pending.end(), bytes, bytes + length);
      if (sink.pending.size() >= FdSink::kBuffer && !Flush(sink)) return SystemError(sink, ZIP_ER_WRITE);
      return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &sink.error);
      if (!args) return -1;
      if (!Flush(sink)) return SystemError(sink, ZIP_ER_WRITE);
      const off_t at = ::lseek(sink.fd, args->offset, args->whence);
      if (at < 0) return SystemError(sink, ZIP_ER_SEEK);
      sink.position = at;
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(sink.position + static_cast<off_t>(sink.pending.size()));
    case ZIP_SOURCE_COMMIT_WRITE:  // the caller renames the file
      return Flush(sink) ? 0 : SystemError(sink, ZIP_ER_WRITE);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:  // nothing to read: the archive starts empty
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_ROLLBACK_WRITE:  // the caller removes the file
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
      return 0;
    default:
      zip_error_set(&sink.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}
}  // namespace

void WriteZip(const std::vector<ZipEntry>& entries, int fd) {
  engine::FillLibzipStatics();  // bundles are written on several threads at once
  FdSink sink{fd, {}, {}};
  sink.pending.reserve(FdSink::kBuffer);
  zip_error_init(&sink.error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_function_create(FdSinkCommand, &sink, &error);
  if (!out) Fail("cannot make an archive sink", &error);
  zip_t* zip = zip_open_from_source(out, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(out);
    Fail("cannot start an archive", &error);
  }

  auto zip_fail = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(zip);
    zip_discard(zip);
    zip_error_fini(&sink.error);
    throw std::runtime_error(message);
  };
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_file(zip, entry.file.c_str(), 0, -1);
    if (!data) zip_fail("cannot add " + entry.name);
    zip_int64_t index = zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      zip_fail("cannot add " + entry.name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_dostime(zip, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) != 0) {
      zip_fail("cannot set the attributes of " + entry.name);
    }
  }
  if (zip_close(zip) != 0) zip_fail("cannot write the archive");
  zip_error_fini(&sink.error);
  zip_error_fini(&error);
}

}  // namespace contentc
