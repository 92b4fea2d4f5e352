// A boot test: a fresh engine over a temporary package folder with a version record and the
// interface canvas template.
#pragma once

#include <fstream>
#include <string>
#include <utility>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "boot/boot_hooks.h"
#include "boot/register_components.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class BootTest : public EngineTest {
 protected:
  BootTest() {
    Game::RegisterFrameworkComponents();
    Game::InstallBootHooks();
    PrepareEngine();
  }

  // The build settings of this test's runs: given to the current engine and to each one PrepareEngine
  // sets up after it.
  void UseSettings(Game::BuildSettings settings) {
    settings_ = std::move(settings);
    Game::BuildSettings::Set(settings_);
  }

  // Points the engine at the test package, the demo's built-in resources and the data folder, with
  // the test's build settings.
  void PrepareEngine() {
    Game::BuildSettings::Set(settings_);
    engine_->packageFiles().SetRoot(package_.path());
    engine_->packageFiles().Initialize();
    engine_->resources().SetRoot(std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
    engine_->application().persistentDataPath = (package_.path() / "data").string();
  }

  void WritePackageFile(const std::string& relative, const std::string& text) {
    std::filesystem::path path = package_.File(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Starts over on a fresh engine, whose first VersionInfo read sees this local record (and no
  // server record).
  void UseRecord(const std::string& text) {
    WritePackageFile("aa/version.txt", text);
    engine_ = std::make_unique<engine::Engine>();
    PrepareEngine();
  }

  TempDir package_;
  Game::BuildSettings settings_;
};

}  // namespace testsupport
