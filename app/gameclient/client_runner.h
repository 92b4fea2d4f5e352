// Runs a package headless: sets up the engine from the options, boots the first scene and steps
// frames until the game quits or the frame budget is spent, then delivers application quit.
#pragma once

#include <optional>
#include <string>

#include "engine/math/vector.h"

namespace gameclient {

struct RunOptions {
  std::string package;
  std::string data_dir;  // persistent data directory; empty: a per-package folder under the user's data
  int frames = 600;
  float dt = 1.0f / 60.0f;
  int screen_width = 1080;
  int screen_height = 1920;
  std::optional<engine::Rect> safe_area;  // default: the whole screen
  std::string language = "English";
  std::string log_file;
  bool quiet = false;
};

// Returns the process exit code; reasons for failure go to stderr as one line.
int RunClient(const RunOptions& options);

}  // namespace gameclient
