// The headless client run.
#include "app/gameclient/client_runner.h"

#include <cstdlib>
#include <iostream>

#include "app/gameclient/package_loader.h"
#include "boot/build_settings.h"
#include "boot/game_define.h"
#include "boot/register_components.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace gameclient {

namespace {

std::string DefaultDataDir(const std::string& identifier) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.local/share" : ".");
  return base + "/gameclient/" + identifier;
}

// Routes log lines to the console and the log file for the run's lifetime.
class LogRouting {
 public:
  LogRouting(const RunOptions& options, std::string* error) {
    engine::Log::ClearSinks();
    if (!options.quiet) engine::Log::AddSink(std::make_shared<engine::ConsoleSink>());
    if (!options.log_file.empty()) {
      auto file = std::make_shared<engine::FileSink>(options.log_file);
      if (!file->IsOpen()) {
        *error = "cannot write the log file " + options.log_file;
        return;
      }
      engine::Log::AddSink(file);
    }
  }
  ~LogRouting() { engine::Log::ClearSinks(); }
};

void ConfigureEngine(engine::Engine& engine, const RunOptions& options, const LoadedPackage& package) {
  engine.screen().SetSize(options.screen_width, options.screen_height);
  if (options.safe_area) engine.screen().safeArea = *options.safe_area;
  engine::ApplicationInfo& app = engine.application();
  app.version = package.settings.app_version;
  app.identifier = package.settings.package_identifier;
  app.systemLanguage = options.language;
  app.persistentDataPath = options.data_dir.empty() ? DefaultDataDir(app.identifier) : options.data_dir;
  engine.packageFiles().SetRoot(package.root);
  engine.packageFiles().SetAlias("aa/version.txt", package.version_record);
  engine.packageFiles().SetAlias("build_settings.json", package.settings_file);
  engine.resources().SetRoot(package.resources_root);
}

}  // namespace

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
  engine::Log::SetEnabled(true);
  Game::RegisterFrameworkComponents();
  Game::BuildSettings::Set(package->settings);
  Game::GameDefine::ResetForNewRun();

  engine::Engine engine;
  ConfigureEngine(engine, options, *package);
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
