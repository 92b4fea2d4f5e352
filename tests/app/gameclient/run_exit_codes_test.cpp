// Every way gameclient run ends, with its exit code: a table of runs of the probe game. (An update
// that cannot go on, exit 5, needs a content server: tests/e2e/decisions_test.cpp runs it.)
#include <gtest/gtest.h>

#include "tests/app/gameclient/run_probe.h"

namespace {

TEST(RunExitCodes, EachEndingHasItsOwnCode) {
  // Reaches the game at frame 20, inside the budget of 30, so the 7 expected below is the game's
  // own code and not the end of the budget.
  const std::string quit = R"({"frame": 20, "native": {"object": "Receiver", "method": "Quit"}})";
  const std::string never = R"({"when": "active:Panel/Hidden", "timeout": 3, "click": "Panel/Hidden"})";  // an error line
  struct Case {
    const char* what;
    std::string events;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*set)(gameclient::RunOptions&);
    int code;
  };
  const Case cases[] = {
      {"the frame budget is spent", "", [](gameclient::RunOptions& o) { o.frames = 30; }, 0},
      {"the game quits with its code", quit, [](gameclient::RunOptions& o) { o.frames = 30; }, 7},
      {"until-quit meets its frame limit", "",
       [](gameclient::RunOptions& o) {
         o.frames = 30;
         // The same 30 frames that end with 0 in the first row are a failure once the run was told
         // to wait for a quit.
         o.until_quit = true;
       },
       gameclient::kExitFrameLimit},
      {"the wall-clock time-out", "",
       [](gameclient::RunOptions& o) {
         // With 0 there is no frame budget, which leaves the time-out as the only ending.
         o.frames = 0;
         o.realtime = true;
         o.dt = 0.05f;
         o.timeout = 0.3;
       },
       gameclient::kExitTimeout},
      {"--fail-on meets its line", never,
       [](gameclient::RunOptions& o) {
         o.frames = 30;
         o.fail_on = "error";
       },
       gameclient::kExitFailedOn},
      {"--fail-on exception lets errors pass", never,
       [](gameclient::RunOptions& o) {
         o.frames = 30;
         // Same events as the row above; only the level differs, so the error line no longer ends
         // the run.
         o.fail_on = "exception";
       },
       0},
      {"bad arguments", "", [](gameclient::RunOptions& o) { o.platform = "windows"; }, gameclient::kExitBadArguments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runprobe::ProbePackage package;
    gameclient::RunOptions options;
    if (!c.events.empty()) options.input_file = package.File("input.json", R"({"events": [)" + c.events + "]}");
    // Applied last, on a fresh package and fresh options, so no row sees another's settings.
    c.set(options);
    EXPECT_EQ(runprobe::Run(package, options).exit_code, c.code);
  }
}

}  // namespace
