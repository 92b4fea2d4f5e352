// gameclient run: boots a package's first scene and steps frames.
#include <cstdio>

#include "app/gameclient/client_runner.h"
#include "app/gameclient/commands.h"

namespace gameclient {

namespace {

// "WxH" → width and height, both positive.
bool ParseScreen(const std::string& text, int* w, int* h) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", w, h, &tail) == 2 && *w > 0 && *h > 0;
}

// "X,Y,W,H" → a rectangle with a positive size.
bool ParseRect(const std::string& text, engine::Rect* r) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &r->x, &r->y, &r->width, &r->height, &tail) == 4 &&
         r->width > 0 && r->height > 0;
}

}  // namespace

void AddRunCommand(CLI::App& app, int* exit_code) {
  auto options = std::make_shared<RunOptions>();
  auto screen = std::make_shared<std::string>();
  auto safe_area = std::make_shared<std::string>();
  CLI::App* run = app.add_subcommand("run", "Boot a package (or a content source tree) and step frames");
  run->add_option("PACKAGE", options->package, "Package folder, or a content source tree with content.json")
      ->required();
  run->add_option("--data", options->data_dir, "Persistent data directory");
  run->add_option("--frames", options->frames, "Frames to step at most")->check(CLI::PositiveNumber);
  run->add_option("--dt", options->dt, "Seconds per frame")->check(CLI::PositiveNumber);
  run->add_option("--screen", *screen, "Screen size in pixels, WxH");
  run->add_option("--safe-area", *safe_area, "Safe area in pixels, X,Y,W,H (origin lower left)");
  run->add_option("--language", options->language, "System language name (English, ChineseSimplified, ...)");
  run->add_option("--log", options->log_file, "Write every log line to FILE as KIND<TAB>message");
  run->add_flag("--quiet", options->quiet, "No log lines on the console");
  run->callback([options, screen, safe_area, exit_code] {
    if (!screen->empty() && !ParseScreen(*screen, &options->screen_width, &options->screen_height)) {
      throw CLI::ValidationError("--screen", "expected WxH with positive numbers, got " + *screen);
    }
    if (!safe_area->empty()) {
      engine::Rect rect;
      if (!ParseRect(*safe_area, &rect)) {
        throw CLI::ValidationError("--safe-area", "expected X,Y,W,H with a positive size, got " + *safe_area);
      }
      options->safe_area = rect;
    }
    *exit_code = RunClient(*options);
  });
}

}  // namespace gameclient
