// In-memory zip archives for tests (libzip).
#include "tests/engine/content/memory_zip.h"

#include <zip.h>

#include <stdexcept>

namespace contenttest {

// Builds the archive inside a growable memory source, then reads that same source back into the
// returned vector. The extra reference taken at the start is what lets it outlive zip_close, which
// gives up the archive's own. A libzip failure while adding, closing or reading back is thrown as
// std::runtime_error.
std::vector<std::uint8_t> MemoryZip(const std::vector<std::pair<std::string, std::string_view>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(archive);  // it holds the written archive after zip_close
  zip_t* zip = zip_open_from_source(archive, ZIP_TRUNCATE, &error);
  for (const auto& [name, text] : entries) {
    // The final 0 leaves the buffer with the caller: libzip reads it only in zip_close, so the
    // views must stay valid until then.
    zip_source_t* entry = zip_source_buffer(zip, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), entry, 0);
    if (index < 0) throw std::runtime_error(zip_strerror(zip));
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), 0, 0);
  }
  if (zip_close(zip) != 0) throw std::runtime_error(zip_strerror(zip));
  zip_stat_t stat;
  zip_source_stat(archive, &stat);
  std::vector<std::uint8_t> bytes(stat.size);
  if (zip_source_open(archive) != 0 || zip_source_read(archive, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size())) {
    throw std::runtime_error("the written archive cannot be read back");
  }
  zip_source_close(archive);
  zip_source_free(archive);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace contenttest
