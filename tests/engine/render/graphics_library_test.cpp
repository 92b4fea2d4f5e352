// The renderer's libraries: not in the process until the first picture, and a clean failure when one
// of them or one of its functions is missing. Each case runs in a fresh process, so what earlier
// tests loaded does not count.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/render/graphics_library.h"
#include "engine/render/painter.h"
#include "tests/support/fresh_process.h"

namespace {

constexpr const char* kRendererLibraries[] = {
    "libglib-2.0.so.0",  "libgobject-2.0.so.0",    "libfontconfig.so.1",   "libcairo.so.2",
    "libpango-1.0.so.0", "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0",
};

bool IsLoaded(const char* file) {
  void* handle = ::dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// Runs `check` in a fresh process; what it returns is the list of problems found ("" when none),
// which a failure shows.
void ExpectNoProblemsInFreshProcess(const std::function<std::string()>& check) {
  testsupport::ExpectExitInFreshProcess(
      [&check] {
        const std::string problems = check();
        std::fputs(problems.c_str(), stderr);
        return problems.empty() ? 0 : 1;
      },
      0);
}

TEST(GraphicsLibrary, TheLibrariesAreOpenedByTheFirstPicture) {
  ExpectNoProblemsInFreshProcess([] {
    std::string problems;
    for (const char* file : kRendererLibraries) {
      if (IsLoaded(file)) problems += std::string(file) + " is loaded before any picture\n";
    }
    engine::Painter painter(8, 8, 8, 8);
    painter.Clear({1, 0, 0, 1});
    if (painter.TakeImage().pixels.at(0) != 255) problems += "the picture is not red\n";
    for (const char* file : kRendererLibraries) {
      if (!IsLoaded(file)) problems += std::string(file) + " is not loaded after a picture\n";
    }
    return problems;
  });
}

TEST(GraphicsLibrary, AMissingLibraryOrFunctionFailsEveryPictureAndIsLoggedOnce) {
  struct Case {
    const char* library;
    const char* replacement;
    std::string reason;  // the start of the reason given
  };
  const Case cases[] = {
      {"libcairo.so.2", "libcairo-not-installed.so.2", "libcairo-not-installed.so.2 cannot be opened: "},
      // A library that is there but lacks the functions.
      {"libpangoft2-1.0.so.0", "libz.so.1", "libz.so.1 has no pango_fc_font_map_get_type: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    ExpectNoProblemsInFreshProcess([&c] {
      engine::Log::SetEnabled(true);
      engine::ScopedLogCapture log;
      engine::ReplaceGraphicsLibraryForTesting(c.library, c.replacement);
      std::string problems;
      for (int attempt = 0; attempt < 2; ++attempt) {
        try {
          engine::Painter painter(8, 8, 8, 8);
          problems += "a painter was made\n";
        } catch (const std::runtime_error& e) {
          if (std::string(e.what()).find("the renderer cannot draw: " + c.reason) != 0) {
            problems += std::string("unexpected reason: ") + e.what() + "\n";
          }
        }
      }
      const auto errors = log->Messages(engine::LogKind::Error);
      if (errors.size() != 1 || errors[0].find("renderer: " + c.reason) != 0) {
        problems += "expected one error line starting \"renderer: " + c.reason + "\", got " +
                    std::to_string(errors.size()) + (errors.empty() ? "" : ": " + errors[0]) + "\n";
      }
      return problems;
    });
  }
}

}  // namespace
