// Client set-up shared by gameclient run and gameclient script.
#include "app/gameclient/client_setup.h"

#include <filesystem>

#include <cstdlib>
#include <memory>

#include "boot/build_settings.h"
#include "boot/game_define.h"
#include "boot/register_components.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "net/aes.h"

namespace gameclient {

namespace {
std::string DefaultDataDir(const std::string& identifier) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.local/share" : ".");
  return base + "/gameclient/" + identifier;
}
}  // namespace

LogRouting::LogRouting(const RunOptions& options, std::string* error) {
  engine::Log::ClearSinks();
  engine::Log::SetEnabled(true);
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

LogRouting::~LogRouting() { engine::Log::ClearSinks(); }

bool MakePathsAbsolute(RunOptions& options, std::string* error) {
  for (std::string* path : {&options.package, &options.data_dir, &options.log_file, &options.ca_file, &options.input_file,
                            &options.native_answers, &options.native_log}) {
    std::error_code ec;
    if (!path->empty()) *path = std::filesystem::absolute(*path, ec).lexically_normal().string();
  }
  std::error_code ec;
  if (!options.data_dir.empty() && std::filesystem::exists(options.data_dir, ec) &&
      !std::filesystem::is_directory(options.data_dir, ec)) {
    *error = "--data " + options.data_dir + " is not a folder";
    return false;
  }
  return true;
}

void PrepareClient(engine::Engine& engine, const RunOptions& options, const LoadedPackage& package) {
  Game::RegisterFrameworkComponents();
  Game::BuildSettings::Set(package.settings);
  Common::Utils::AES::ConfigureFrom(package.settings);
  Game::GameDefine::ResetForNewRun();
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
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  if (package.source_tree && content.MountSourceTree(package.root, package.tree_layout_parts)) {
    engine::LogInfo("development mode: content keys read from the source tree {0}", content.SourceTree()->root().string());
  }
}

}  // namespace gameclient
