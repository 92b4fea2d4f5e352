// Runs a package headless: sets up the engine from the options, boots the first scene and steps
// frames until the game quits or the frame budget is spent, then delivers application quit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/gameclient/screenshots.h"
#include "app/gameclient/tree_dump.h"
#include "engine/core/random.h"
#include "engine/lua/script_limits.h"
#include "engine/math/vector.h"

namespace gameclient {

struct RunOptions {
  std::string package;
  std::string data_dir;  // persistent data directory; empty: a per-package folder under the user's data
  int frames = 600;      // frames to step at most; 0: no limit
  float dt = 1.0f / 60.0f;
  // Every frame paced to dt of real time (otherwise only frames waiting for the network wait).
  bool realtime = false;
  // Seconds of wall time the run may take; 0: no bound. Passing it ends the run with kExitTimeout.
  double timeout = 0;
  int screen_width = 1080;
  int screen_height = 1920;
  std::optional<engine::Rect> safe_area;  // default: the whole screen
  std::string language = "English";
  std::string log_file;
  bool quiet = false;
  // The least kind of line the console shows ("log", "warning", "error"); the log file keeps all.
  std::string log_level = "log";
  // "error" or "exception": the first such line (or worse) ends the run with kExitFailedOn; "": none.
  std::string fail_on;
  // Where the run's summary is written as JSON at its end; "": nowhere.
  std::string report_file;
  // Frames between "stats:" lines of what the run holds (app/gameclient/run_stats.h); 0: none.
  int stats_every = 0;
  // The active scene tree written as JSON after these frames (FRAME:FILE each).
  std::vector<TreeDumpRequest> tree_dumps;
  // What the main camera shows, written as PNG after these frames (frame 0: the last one).
  std::vector<ScreenshotRequest> screenshots;

  // Certificate authority (PEM) that every web request's TLS peer is checked against; empty: the
  // system's bundle. Verification itself is always on.
  std::string ca_file;
  // Seconds a web request may take to connect (TLS included), and without a byte moving; 0: the
  // web layer's defaults.
  int connect_timeout = 0;
  int stall_timeout = 0;
  // Presses the confirm button of every pop-up object "HintView" once, the frame after it shows.
  bool auto_confirm = false;
  // The server list and the update are skipped: the game runs on the content the package holds.
  bool offline = false;
  // Retries the auto-confirm may make of failed update steps before the run ends with
  // kExitUpdateFailed.
  int update_retries = 3;
  // A JSON script of frame-stamped input events (format in input_script.h); empty: none.
  std::string input_file;
  // The seed of the engine's random source: the same seed repeats a run's random numbers.
  int seed = engine::Random::kDefaultSeed;
  // The run is meant to end by the game asking to quit: reaching a frame limit (frames > 0) first
  // is then a failure (exit 3) instead of the normal end of the run.
  bool until_quit = false;
  // The device layer's platform: "linux", "android" or "ios"; the engine's application platform
  // follows it ("Linux", "Android", "iOS").
  std::string platform = "linux";
  // The desktop native side's answers ({"<class>": {"<method>": value}}); empty: none.
  std::string native_answers;
  // Where the native calls made during the run are written, one per line, at exit; empty: nowhere.
  std::string native_log;
  // Where the run's audio mix is written as it is made (16-bit PCM WAV, 48 kHz stereo); empty: nowhere.
  std::string audio_out;
  engine::lua::ScriptLimits script_limits;  // wall time and heap each call into Lua may take
};

// Exit codes of a run besides 0 and the code the game quits with.
// kExitBadArguments also ends a run in which a --screenshot picture could not be drawn or written.
inline constexpr int kExitBadArguments = 2;  // bad arguments or files, missing package or first scene
inline constexpr int kExitFrameLimit = 3;    // --until-quit, and the frame limit came first
inline constexpr int kExitTimeout = 4;       // the wall-clock time-out came first
inline constexpr int kExitUpdateFailed = 5;  // the update cannot go on (see UpdateFailureWatch)
inline constexpr int kExitFailedOn = 6;      // a log line of a kind --fail-on names

// Returns the process exit code; reasons for failure go to stderr as one line.
int RunClient(const RunOptions& options);

}  // namespace gameclient
