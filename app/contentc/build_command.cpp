// The contentc command line.
#include <iostream>

#include "app/contentc/contentc.h"

namespace contentc {

// Parses the command line and runs the chosen subcommand, whose callback leaves its result in
// exit_code. Options write straight into request and init_dir, which the callbacks capture by
// reference, so these locals have to outlive the parse. parse() fills them before it runs the
// callback, which means the whole build or init happens inside that call.
int Main(int argc, char** argv) {
  CLI::App app{"contentc: builds content bundles, catalogs, hashes and runtime settings from a content source tree"};
  app.set_version_flag("--version", std::string("contentc ") + GAMECLIENT_PROJECT_VERSION, "Print the tool's version and exit");
  // Subcommands copy these defaults at the moment they are added, so this comes before both; the
  // help then shows initial values such as 0 for --jobs.
  app.option_defaults()->always_capture_default();
  app.require_subcommand(1);
  BuildRequest request;
  int exit_code = 0;
  CLI::App* build = app.add_subcommand("build", "Packs SOURCE into a package folder and a server folder");
  build->add_option("source", request.source, "The content source tree")->required();
  build->add_option("--layout", request.layout, "The layout file (default: SOURCE/content.json)");
  build->add_option("--package", request.package, "The package folder to write")->required();
  build->add_option("--server", request.server, "The server folder to write")->required();
  build->add_option("--version", request.version, "The content version (default: the layout's \"version\")");
  build->add_flag("--prune", request.prune, "Remove bundles of earlier builds from the output folders (default: list them as warnings)");
  build->add_option("--jobs", request.jobs, "Threads that pack bundles (0: one per core)")->envname("CONTENTC_JOBS");
  build->callback([&] { exit_code = RunBuild(request, std::cout, std::cerr); });
  std::filesystem::path init_dir;
  CLI::App* init = app.add_subcommand("init", "Writes the minimum game, ready to build, serve and run, into DIR (missing or empty)");
  init->add_option("dir", init_dir, "The folder to write")->required();
  init->callback([&] { exit_code = RunInit(init_dir, std::cout, std::cerr); });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive here too: exit() prints their text and gives 0, and gives a
    // nonzero code for a real parse error.
    return app.exit(e);
  }
  return exit_code;
}

}  // namespace contentc
