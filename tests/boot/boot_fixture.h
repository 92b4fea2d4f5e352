// A boot test: a fresh engine over a temporary package folder with a version record and the
// interface canvas template.
#pragma once

#include <fstream>
#include <string>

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
    Game::BuildSettings::Set({});
    Game::GameDefine::ResetForNewRun();
    engine_->packageFiles().SetRoot(package_.path());
    engine_->packageFiles().Initialize();
    engine_->resources().SetRoot(std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
    engine_->application().persistentDataPath = (package_.path() / "data").string();
  }
  ~BootTest() override { Game::GameDefine::ResetForNewRun(); }

  void WritePackageFile(const std::string& relative, const std::string& text) {
    std::filesystem::path path = package_.File(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Makes the next VersionInfo read see this local record (and no server record).
  void UseRecord(const std::string& text) {
    Game::GameDefine::ResetForNewRun();
    WritePackageFile("aa/version.txt", text);
  }

  TempDir package_;
};

}  // namespace testsupport
