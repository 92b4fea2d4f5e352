// gameclient run: boots a package's first scene and steps frames.
#include <cmath>
#include <cstdio>

#include "app/gameclient/client_runner.h"
#include "app/gameclient/commands.h"
#include "app/gameclient/option_checks.h"
#include "app/gameclient/script_limit_options.h"

namespace gameclient {

namespace {

// "WxH" → width and height, both positive.
bool ParseScreen(const std::string& text, int* w, int* h) {
  // Receives a character only when text follows the height, which lets the count below tell a
  // clean match from one with a leftover.
  char tail = 0;
  // "1280x720" fills two fields and sscanf returns 2; "1280x720p" also fills tail and returns 3,
  // so it is refused. *w and *h may already be overwritten when the result is false, so a caller
  // must not use them then.
  return std::sscanf(text.c_str(), "%dx%d%c", w, h, &tail) == 2 && *w > 0 && *h > 0;
}

// "X,Y,W,H" → a rectangle with a positive size.
bool ParseRect(const std::string& text, engine::Rect* r) {
  // Same trailing-character test as in ParseScreen: a fifth converted field means text after the
  // height.
  char tail = 0;
  // %f also reads "inf" and "nan", and an infinite width would pass the test for a positive size,
  // so every field is checked to be finite. x and y may be negative or zero; only the size must be
  // positive.
  return std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &r->x, &r->y, &r->width, &r->height, &tail) == 4 &&
         std::isfinite(r->x) && std::isfinite(r->y) && std::isfinite(r->width) && std::isfinite(r->height) &&
         r->width > 0 && r->height > 0;
}

}  // namespace

// Only registers the subcommand; the run itself starts from the callback, while CLI11 parses the
// command line. CLI11 keeps references to the bound variables and writes them after this function
// has returned, so they live in shared pointers that the callback holds. A local variable bound
// here would dangle.
void AddRunCommand(CLI::App& app, int* exit_code) {
  auto options = std::make_shared<RunOptions>();
  // Options whose text needs a parser of its own are collected as plain strings first, and the
  // callback turns them into RunOptions fields.
  auto screen = std::make_shared<std::string>();
  auto safe_area = std::make_shared<std::string>();
  auto dumps = std::make_shared<std::vector<std::string>>();
  auto screenshots = std::make_shared<std::vector<std::string>>();
  CLI::App* run = app.add_subcommand("run", "Boot a package (or a content source tree) and step frames");
  run->add_option("PACKAGE", options->package, "Package folder, or a content source tree with content.json")
      ->required();
  run->add_option("--data", options->data_dir, "Persistent data directory");
  // A typed limit starts at 1 because 0 is the value the callback uses for no frame limit.
  run->add_option("--frames", options->frames, "Frames to step at most")->check(WholeNumberFrom(1));
  run->add_option("--dt", options->dt, "Seconds per frame")->check(PositiveFinite());
  run->add_flag("--realtime", options->realtime, "Pace every frame to dt of real time");
  run->add_option("--timeout", options->timeout, "Seconds of wall time the run may take (exit 4 when passed)")
      ->check(PositiveFinite());
  run->add_option("--screen", *screen, "Screen size in pixels, WxH");
  run->add_option("--safe-area", *safe_area, "Safe area in pixels, X,Y,W,H (origin lower left)");
  run->add_option("--language", options->language, "System language name (English, ChineseSimplified, ...)");
  run->add_option("--log", options->log_file, "Write every log line to FILE as KIND<TAB>message");
  run->add_flag("--quiet", options->quiet, "No log lines on the console (and no status line)");
  run->add_option("--log-level", options->log_level, "Least kind of line the console shows; --log keeps every line")
      ->check(CLI::IsMember({"log", "warning", "error"}));
  // FailOnKind knows these two names and returns none for another, so a name added here needs a
  // case there or it would stop nothing.
  run->add_option("--fail-on", options->fail_on, "End the run with exit 6 at the first error (or exception) line")
      ->check(CLI::IsMember({"error", "exception"}));
  run->add_option("--report", options->report_file, "Write a JSON summary of the run to FILE at its end");
  run->add_option("--stats-every", options->stats_every,
                  "Log what the run holds (memory, Lua heap, files, objects, tasks, content operations) every N frames")
      ->check(WholeNumberFrom(1));
  run->add_option("--dump-tree", *dumps, "Write the active scene tree as JSON to FILE after frame FRAME (FRAME:FILE, repeatable)");
  run->add_option("--screenshot", *screenshots,
                  "Write what the main camera shows to FILE.png after frame FRAME, or after the last frame with "
                  "quit (FRAME:FILE.png or quit:FILE.png, repeatable)");
  run->add_option("--ca-file", options->ca_file, "PEM certificate authority that web requests' TLS peers are checked against");
  // RunEnvironment::Open passes the connect and stall limits on only when they are above 0, so the
  // checks from 1 keep a typed value from being ignored.
  run->add_option("--connect-timeout", options->connect_timeout,
                  "Seconds a web request may take to connect, TLS handshake included (default 15)")
      ->check(WholeNumberFrom(1));
  run->add_option("--stall-timeout", options->stall_timeout,
                  "Seconds without a byte moving after which a web request fails (default 30)")
      ->check(WholeNumberFrom(1));
  run->add_flag("--offline", options->offline, "Skip the server list and the update: run on the package's content");
  run->add_flag("--auto-confirm", options->auto_confirm, "Press the confirm button of every launcher pop-up (HintView) once");
  // Starts at 0, unlike the other counts, so that a run can ask for no retries.
  run->add_option("--update-retries", options->update_retries,
                  "Retries --auto-confirm makes of failed update steps before the run ends with exit 5")
      ->check(WholeNumberFrom(0));
  run->add_option("--input", options->input_file,
                  "JSON script of frame-stamped input events (click, native, touch, drag, pinch, mouse, key)");
  run->add_option("--seed", options->seed, "Seed of the engine's random source (the same seed repeats a run)");
  run->add_flag("--until-quit", options->until_quit,
                "Step until the game asks to quit; with --frames N, not quitting within N frames exits 3");
  // RunEnvironment::Open accepts the same three names and fails on others; a platform added here
  // must be added to ApplicationPlatform too.
  run->add_option("--platform", options->platform, "Device platform: linux (default), android or ios")
      ->check(CLI::IsMember({"linux", "android", "ios"}));
  run->add_option("--native-answers", options->native_answers,
                  "JSON answers of the desktop native side: {\"<class>\": {\"<method>\": value}}");
  run->add_option("--native-log", options->native_log, "Write the native calls of the run to FILE, one per line");
  run->add_option("--audio-out", options->audio_out, "Write the mix of what the game played to FILE.wav (16-bit, 48 kHz stereo)");
  AddScriptLimitOptions(run, &options->script_limits);
  // Runs once the subcommand's options are parsed. Each text is converted before RunClient is
  // called, so a malformed one ends the command before the run begins. The ValidationError leaves
  // through the parse call, whose caller has to handle it. The shared pointers are captured by
  // value to keep the bound variables alive; run is a plain pointer to a subcommand that the app
  // owns.
  run->callback([run, options, screen, safe_area, dumps, screenshots, exit_code] {
    if (!screen->empty() && !ParseScreen(*screen, &options->screen_width, &options->screen_height)) {
      throw CLI::ValidationError("--screen", "expected WxH with positive numbers, got " + *screen);
    }
    // Without the option, options->safe_area keeps the value RunOptions gave it. The rectangle is
    // parsed into a local first, so a half-read one never reaches the options.
    if (!safe_area->empty()) {
      engine::Rect rect;
      if (!ParseRect(*safe_area, &rect)) {
        throw CLI::ValidationError("--safe-area", "expected X,Y,W,H with a positive size, got " + *safe_area);
      }
      options->safe_area = rect;
    }
    for (const std::string& dump : *dumps) {
      std::optional<TreeDumpRequest> request = ParseTreeDumpRequest(dump);
      if (!request) throw CLI::ValidationError("--dump-tree", "expected FRAME:FILE with a positive frame, got " + dump);
      options->tree_dumps.push_back(*request);
    }
    // "30:a.png" becomes a request for frame 30, and "quit:a.png" one with frame 0, which stands
    // for the last frame. Requests keep the order of the command line.
    for (const std::string& shot : *screenshots) {
      std::optional<ScreenshotRequest> request = ParseScreenshotRequest(shot);
      if (!request) {
        throw CLI::ValidationError("--screenshot",
                                   "expected FRAME:FILE.png with a positive frame or quit:FILE.png, got " + shot);
      }
      options->screenshots.push_back(*request);
    }
    // The count tells a typed --frames from the field's default, which the value alone cannot.
    // --until-quit alone sets frames to 0, while --until-quit --frames 500 keeps 500.
    if (options->until_quit && run->count("--frames") == 0) options->frames = 0;  // no frame limit
    *exit_code = RunClient(*options);
  });
}

}  // namespace gameclient
