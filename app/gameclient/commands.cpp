// Sub-command registration for gameclient.
#include "app/gameclient/commands.h"

namespace gameclient {

int Main(int argc, char** argv) {
  CLI::App app{"gameclient: runs a packaged game client headless, frame by frame"};
  app.require_subcommand(1);
  int exit_code = 0;
  AddRunCommand(app, &exit_code);
  AddLuaTableCommand(app, &exit_code);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return exit_code;
}

}  // namespace gameclient
