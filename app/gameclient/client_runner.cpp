// The headless client run.
#include "app/gameclient/client_runner.h"

#include <iostream>

#include "app/gameclient/client_setup.h"
#include "app/gameclient/package_loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"

namespace gameclient {

int RunClient(const RunOptions& options) {
  std::string error;
  auto package = LoadPackage(options.package, &error);
  if (!package) {
    std::cerr << "gameclient: " << error << '\n';
    return 2;
  }
  LogRouting routing(options, &error);
  if (!error.empty()) {
    std::cerr << "gameclient: " << error << '\n';
    return 2;
  }
  engine::Engine engine;
  PrepareClient(engine, options, *package);
  if (!engine.resources().Instantiate(package->settings.first_scene)) {
    std::cerr << "gameclient: the first scene " << package->settings.first_scene << " is not among the built-in "
              << "resources of " << options.package << '\n';
    return 2;
  }
  for (int frame = 0; frame < options.frames && !engine.quitRequested(); ++frame) engine.Step(options.dt);
  engine.Quit();
  return engine.quitCode();
}

}  // namespace gameclient
