// Client set-up shared by gameclient run and gameclient script.
#include "app/gameclient/client_setup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "boot/boot_hooks.h"
#include "boot/register_components.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "net/aes.h"

namespace gameclient {

namespace {
// Turns command-line options and a loaded package into global and engine state. Callers use it in
// stages: paths are made absolute, LogRouting sets up the log's sinks, and PrepareClient then
// fills in the settings, screen, application info and content roots. Log sinks are process-wide,
// so a LogRouting object takes over the whole log while it lives. The helper below picks the data
// folder for a run that names none.
std::string DefaultDataDir(const std::string& identifier) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A variable set to an empty string counts as unset. With only HOME=/home/u the base is
  // /home/u/.local/share; with neither variable it is the working directory.
  std::string base = xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.local/share" : ".");
  return base + "/gameclient/" + identifier;
}
}  // namespace

namespace {
// Passes on lines of `least` or worse.
class LevelFilter : public engine::LogSink {
 public:
  LevelFilter(std::shared_ptr<engine::LogSink> next, engine::LogKind least) : next_(std::move(next)), least_(least) {}
  void Write(const engine::LogLine& line) override {
    // Relies on LogKind's values rising with severity: with least_ at Warning, warnings and errors
    // pass and plain log lines are dropped.
    if (line.kind >= least_) next_->Write(line);
  }

 private:
  std::shared_ptr<engine::LogSink> next_;
  engine::LogKind least_;
};
}  // namespace

engine::LogKind ConsoleLevel(const std::string& level) {
  if (level == "warning") return engine::LogKind::Warning;
  if (level == "error") return engine::LogKind::Error;
  // An unrecognised level also ends up here and shows the most.
  return engine::LogKind::Log;
}

std::shared_ptr<engine::LogSink> ConsoleAt(const std::string& level) {
  auto console = std::make_shared<engine::ConsoleSink>();
  const engine::LogKind least = ConsoleLevel(level);
  if (least == engine::LogKind::Log) return console;
  return std::make_shared<LevelFilter>(console, least);
}

LogRouting::LogRouting(const RunOptions& options, std::string* error) {
  // Drops the sinks installed by others too, so that lines are not shown twice.
  engine::Log::ClearSinks();
  engine::Log::SetEnabled(true);
  if (!options.quiet) engine::Log::AddSink(ConsoleAt(options.log_level));
  if (!options.log_file.empty()) {
    auto file = std::make_shared<engine::FileSink>(options.log_file);
    if (!file->IsOpen()) {
      *error = "cannot write the log file " + options.log_file;
      // The console sink may already be installed at this point, and the object still counts as
      // constructed, so the caller has to look at *error.
      return;
    }
    engine::Log::AddSink(file);
  }
}

LogRouting::~LogRouting() { engine::Log::ClearSinks(); }

bool MakePathsAbsolute(RunOptions& options, std::string* error) {
  // Pointers into options, so that the loop below rewrites the fields in place. The lists they
  // point into must not grow before it is done.
  std::vector<std::string*> paths = {&options.package, &options.data_dir, &options.log_file, &options.ca_file,
                                     &options.input_file, &options.native_answers, &options.native_log, &options.report_file};
  for (TreeDumpRequest& dump : options.tree_dumps) paths.push_back(&dump.file);
  for (std::string* path : paths) {
    std::error_code ec;
    // An empty path means the option was not given and has to stay empty. Run from /work/a,
    // "../out/./run.log" becomes /work/out/run.log.
    if (!path->empty()) *path = std::filesystem::absolute(*path, ec).lexically_normal().string();
  }
  std::error_code ec;
  // A folder that does not exist yet is accepted; just an existing path of another kind is
  // refused.
  if (!options.data_dir.empty() && std::filesystem::exists(options.data_dir, ec) &&
      !std::filesystem::is_directory(options.data_dir, ec)) {
    *error = "--data " + options.data_dir + " is not a folder";
    return false;
  }
  return true;
}

void WarnOfUnknownLanguage(const std::string& language) {
  std::string known;
  // Compares with the full names and gathers them on the way, so the list is complete when no name
  // matched.
  for (const auto& [simple, full] : Game::GameDefine::LANGUAGE_AERA_FULL_NAME) {
    if (full == language) return;
    known += (known.empty() ? "" : ", ") + full;
  }
  std::cerr << "gameclient: warning: --language " << language << " is none the client has texts for (" << known
            << "); they fall back to English\n";
}

void PrepareClient(engine::Engine& engine, const RunOptions& options, const LoadedPackage& package) {
  Game::RegisterFrameworkComponents();
  Game::InstallBootHooks();
  Game::BuildSettings::Set(package.settings);
  Common::Utils::AES::ConfigureFrom(package.settings);
  engine::lua::SetDefaultScriptLimits(options.script_limits);
  engine.screen().SetSize(options.screen_width, options.screen_height);
  if (options.safe_area) engine.screen().safeArea = *options.safe_area;
  engine::ApplicationInfo& app = engine.application();
  app.version = package.settings.app_version;
  app.identifier = package.settings.package_identifier;
  app.systemLanguage = options.language;
  // Needs app.identifier, set above, because the default folder is named after it.
  app.persistentDataPath = options.data_dir.empty() ? DefaultDataDir(app.identifier) : options.data_dir;
  engine.packageFiles().SetRoot(package.root);
  engine.packageFiles().SetAlias("aa/version.txt", package.version_record);
  engine.packageFiles().SetAlias("build_settings.json", package.settings_file);
  engine.resources().SetRoot(package.resources_root);
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  // Mounting is tried for source trees alone, and SourceTree() is used only once the mount has
  // succeeded.
  if (package.source_tree && content.MountSourceTree(package.root, package.tree_layout_parts)) {
    engine::LogInfo("development mode: content keys read from the source tree {0}", content.SourceTree()->root().string());
  }
}

}  // namespace gameclient
