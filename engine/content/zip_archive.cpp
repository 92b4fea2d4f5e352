// Zip archives read from memory with libzip.
#include "engine/content/zip_archive.h"

#include <zip.h>

#include "engine/content/libzip_statics.h"

namespace engine {

namespace {
// Opens a zip held in memory and reads its entries by name through libzip. Open moves the bytes
// into the archive and lets libzip read them in place, so bytes_ must stay unchanged for as long
// as the handle is open. Names are compared as the raw bytes stored in the archive, both in the
// list Open collects and in the lookups of Contains and Read.
zip_t* Zip(void* handle) { return static_cast<zip_t*>(handle); }
}  // namespace

Result<std::unique_ptr<ZipArchive>> ZipArchive::Open(std::vector<std::uint8_t> bytes, OpenCheck check) {
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  archive->bytes_ = std::move(bytes);
  zip_error_t zerror;
  zip_error_init(&zerror);
  // The 0 tells libzip not to free the buffer, which the vector owns.
  zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zerror);
  if (!source) {
    // The text belongs to zerror, so it is copied into the status before zip_error_fini.
    Status failure(StatusCode::invalid_data, zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    return failure;
  }
  FillLibzipStatics();
  zip_t* zip = zip_open_from_source(source, check == OpenCheck::Consistency ? ZIP_RDONLY | ZIP_CHECKCONS : ZIP_RDONLY, &zerror);
  if (!zip) {
    Status failure(StatusCode::invalid_data, "not a zip archive: " + std::string(zip_error_strerror(&zerror)));
    // A failed open leaves the source with the caller; after a successful one the archive handle
    // owns it.
    zip_source_free(source);
    zip_error_fini(&zerror);
    return failure;
  }
  zip_error_fini(&zerror);
  archive->zip_ = zip;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name) archive->names_.emplace_back(name);
  }
  return archive;
}

ZipArchive::~ZipArchive() {
  // Closes without writing. The destructor's body runs before bytes_ is destroyed, so the buffer
  // outlives the handle.
  if (zip_) zip_discard(Zip(zip_));
}

bool ZipArchive::Contains(const std::string& name) const {
  return zip_name_locate(Zip(zip_), name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

Result<std::vector<std::uint8_t>> ZipArchive::Read(const std::string& name) const {
  auto fail = [](std::string why) { return Status(StatusCode::invalid_data, std::move(why)); };
  zip_int64_t index = zip_name_locate(Zip(zip_), name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return Status(StatusCode::not_found, "no entry " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(Zip(zip_), static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return fail("entry " + name + " has no readable size");
  }
  // Checked before the buffer is allocated from this declared size.
  if (stat.size > kMaxEntrySize) return fail("entry " + name + " is larger than any bundle entry may be");
  zip_file_t* file = zip_fopen_index(Zip(zip_), static_cast<zip_uint64_t>(index), 0);
  if (!file) return fail("entry " + name + " cannot be opened: " + std::string(zip_strerror(Zip(zip_))));
  std::vector<std::uint8_t> data(static_cast<std::size_t>(stat.size));
  std::uint64_t got = 0;
  while (got < stat.size) {
    zip_int64_t n = zip_fread(file, data.data() + got, stat.size - got);
    // End of data or an error; either leaves got short of the size and fails below.
    if (n <= 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  // One more read reaches the end, where libzip checks the entry's CRC-32.
  std::uint8_t extra;
  // Only 0 is good: for a declared size of 10, a result of 1 means an eleventh byte exists.
  zip_int64_t tail = got == stat.size ? zip_fread(file, &extra, 1) : -1;
  // Taken before zip_fclose, which frees the file's error.
  std::string reason = tail < 0 ? std::string(zip_error_strerror(zip_file_get_error(file))) : std::string();
  zip_fclose(file);
  if (got != stat.size || tail != 0) {
    return fail("entry " + name + " is damaged" + (reason.empty() ? std::string() : ": " + reason));
  }
  return data;
}

}  // namespace engine
