// One throwaway archive opened once, so that libzip's lazily filled statics are set before threads race.
#include "engine/content/libzip_statics.h"

#include <zip.h>

#include <mutex>

namespace engine {

void FillLibzipStatics() {
  static std::once_flag once;
  std::call_once(once, [] {
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error)) {
      if (zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error)) {
        zip_discard(zip);  // frees the source too
      } else {
        zip_source_free(source);
      }
    }
    zip_error_fini(&error);
  });
}

}  // namespace engine
