/*
 * Loads the drawing libraries at run time and fills one function pointer for each entry of
 * ENGINE_GRAPHICS_FUNCTIONS. That list is expanded once to define the pointers as null and again
 * to look each one up by name, so the two steps cannot drift apart. OpenGraphicsLibraries does the
 * work once and keeps the outcome; the pointers may be called only after it has returned true.
 * Replacement file names are read only during that first opening, so they must be registered
 * before it.
 */
#include "engine/render/graphics_library.h"

#include <dlfcn.h>

#include <iterator>
#include <map>
#include <mutex>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

// The leading :: picks the library's own declaration for the type, not the engine pointer of the
// same name being defined.
#define ENGINE_GRAPHICS_DEFINE_POINTER(library, function) decltype(&::function) function = nullptr;
ENGINE_GRAPHICS_FUNCTIONS(ENGINE_GRAPHICS_DEFINE_POINTER)
#undef ENGINE_GRAPHICS_DEFINE_POINTER

namespace {

// Opened in this order, each after the ones it depends on; versioned names, as the development
// packages' unversioned links may be missing on a player's machine.
enum class GraphicsLibrary { Glib, Gobject, Fontconfig, Cairo, Pango, PangoCairo, PangoFt2, Count };
constexpr const char* kFileNames[] = {
    "libglib-2.0.so.0",  "libgobject-2.0.so.0",    "libfontconfig.so.1",   "libcairo.so.2",
    "libpango-1.0.so.0", "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0",
};
// resolve uses the enum value as an index into the handles, so both lists must keep the same
// order; this checks only their length.
static_assert(std::size(kFileNames) == static_cast<size_t>(GraphicsLibrary::Count));

std::map<std::string, std::string, std::less<>>& Replacements() {
  static std::map<std::string, std::string, std::less<>> replacements;
  return replacements;
}

std::string LoaderText() {
  const char* text = ::dlerror();
  return text ? text : "no reason given";
}

// The libraries stay open for the life of the process: fonts and font maps made from them are kept.
std::string Open() {
  std::string files[std::size(kFileNames)];
  void* handles[std::size(kFileNames)] = {};
  for (size_t i = 0; i < std::size(kFileNames); ++i) {
    files[i] = kFileNames[i];
    if (auto replaced = Replacements().find(files[i]); replaced != Replacements().end()) files[i] = replaced->second;
    // RTLD_NOW makes unresolved functions fail here, where the reason can be reported, instead of
    // at a first call in the middle of drawing.
    handles[i] = ::dlopen(files[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) return files[i] + " cannot be opened: " + LoaderText();
  }
  std::string failure;
  auto resolve = [&](GraphicsLibrary library, const char* name, auto& pointer) {
    // Keeps the first missing function as the reported reason; the pointers after it stay null.
    if (!failure.empty()) return;
    const auto index = static_cast<size_t>(library);
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(handles[index], name));
    if (!pointer) failure = files[index] + " has no " + name + ": " + LoaderText();
  };
#define ENGINE_GRAPHICS_RESOLVE(library, function) resolve(GraphicsLibrary::library, #function, function);
  ENGINE_GRAPHICS_FUNCTIONS(ENGINE_GRAPHICS_RESOLVE)
#undef ENGINE_GRAPHICS_RESOLVE
  return failure;
}

}  // namespace

bool OpenGraphicsLibraries(std::string* why) {
  static std::once_flag once;
  static std::string failure;
  // call_once makes other threads wait until failure is written, so it can be read below without a
  // lock.
  std::call_once(once, [] {
    failure = Open();
    if (!failure.empty()) LogError("renderer: {0}; nothing can be drawn", failure);
  });
  if (!failure.empty() && why) *why = failure;
  return failure.empty();
}

void ReplaceGraphicsLibraryForTesting(std::string_view file_name, std::string replacement) {
  Replacements()[std::string(file_name)] = std::move(replacement);
}

}  // namespace engine
