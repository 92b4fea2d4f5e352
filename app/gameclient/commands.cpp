// Sub-command registration for gameclient.
#include "app/gameclient/commands.h"

#include <CLI/CLI.hpp>

namespace gameclient {

int Main(int argc, char** argv) {
  CLI::App app{"gameclient: runs a packaged game client headless, frame by frame"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace gameclient
