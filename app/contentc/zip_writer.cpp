// Deterministic zip archives in memory.
#include "app/contentc/zip_writer.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace contentc {

namespace {
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest a zip can say
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kUnixFileMode = 0100644;

[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
  std::string message = what + ": " + zip_error_strerror(error);
  throw std::runtime_error(message);
}

// Owns the in-memory source the archive is written to.
struct Source {
  zip_source_t* source = nullptr;
  ~Source() {
    if (source) zip_source_free(source);
  }
};
}  // namespace

std::vector<std::uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  Source out;
  out.source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!out.source) Fail("cannot make an archive buffer", &error);
  zip_source_keep(out.source);  // the archive's close would free it; we read it afterwards
  zip_t* zip = zip_open_from_source(out.source, ZIP_TRUNCATE, &error);
  if (!zip) Fail("cannot start an archive", &error);

  auto zip_fail = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(zip);
    zip_discard(zip);
    throw std::runtime_error(message);
  };
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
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

  std::vector<std::uint8_t> bytes;
  if (zip_source_open(out.source) != 0) Fail("cannot read the archive back", zip_source_error(out.source));
  zip_source_seek(out.source, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(out.source);
  zip_source_seek(out.source, 0, SEEK_SET);
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    if (zip_source_read(out.source, bytes.data(), bytes.size()) != size) {
      zip_source_close(out.source);
      Fail("cannot read the archive back", zip_source_error(out.source));
    }
  }
  zip_source_close(out.source);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace contentc
