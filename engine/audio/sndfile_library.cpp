/*
 * Opens libsndfile with dlopen and fills a table of function pointers from it by name. The first
 * Library call does this under a once flag, and later calls from whichever thread share the
 * outcome. A failure is kept as well, so a failed load is not tried again.
 */
#include "engine/audio/sndfile_library.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::sndfile {

namespace {

struct Loaded {
  Api api{};
  std::string failure;  // empty when api is complete
};

template <typename Fn>
bool Resolve(void* library, const char* name, Fn& out, std::string& failure) {
  out = reinterpret_cast<Fn>(::dlsym(library, name));
  // The first missing name is the one reported; a single one is enough for Library to withhold the
  // whole table.
  if (!out && failure.empty()) failure = std::string("libsndfile has no ") + name;
  return out != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // The library is kept for the life of the process: clips decoded with it may still be in use.
  void* library = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    loaded.failure = std::string("libsndfile cannot be loaded: ") + (why ? why : "unknown reason");
    return loaded;
  }
  Api& a = loaded.api;
  std::string& f = loaded.failure;
  Resolve(library, "sf_open", a.open, f);
  Resolve(library, "sf_open_virtual", a.open_virtual, f);
  Resolve(library, "sf_close", a.close, f);
  Resolve(library, "sf_readf_float", a.readf_float, f);
  Resolve(library, "sf_writef_float", a.writef_float, f);
  Resolve(library, "sf_command", a.command, f);
  Resolve(library, "sf_strerror", a.strerror, f);
  Resolve(library, "sf_error", a.error, f);
  return loaded;
}

}  // namespace

const Api* Library(std::string* why) {
  static std::once_flag once;
  static Loaded loaded;
  // Concurrent first callers wait here until loaded is filled, so the reads below need no lock.
  std::call_once(once, [] { loaded = Load(); });
  if (!loaded.failure.empty()) {
    if (why) *why = loaded.failure;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace engine::sndfile
