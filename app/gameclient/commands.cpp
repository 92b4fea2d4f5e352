// Sub-command registration for gameclient.
#include "app/gameclient/commands.h"

#include <iostream>

#include "app/gameclient/option_checks.h"

namespace gameclient {

// Registers the sub-commands on one parser, requires that one is chosen, and maps the result of
// parsing to an exit code. Help and version requests also arrive as exceptions, and they are
// caught before the general ParseError, which would otherwise turn them into exit code 2.
int Main(int argc, char** argv) {
  CLI::App app{"gameclient: runs a packaged game client headless, frame by frame"};
  SetUpTool(app, "gameclient");
  app.require_subcommand(1);
  int exit_code = 0;
  AddRunCommand(app, &exit_code);
  AddLuaTableCommand(app, &exit_code);
  AddCipherCommand(app, &exit_code);
  AddScriptCommand(app, &exit_code);
  AddServeCommand(app, &exit_code);
  AddApiCommand(app, &exit_code);
  try {
    // The chosen sub-command's callback runs inside this call, so exit_code holds its result
    // afterwards.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "gameclient: " << e.what() << '\n';  // one line: the reason
    return 2;
  }
  return exit_code;
}

}  // namespace gameclient
