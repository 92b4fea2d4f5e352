// Path-based bundle tests' ground: a content tree packed once by contentc into a temporary folder (a
// "ui" bundle whose atlas folder needs three picture folders, a "text" bundle, built-in resources),
// and a fresh engine per test reading that package, with a persistent folder of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/coroutine_controller.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/media/png.h"
#include "resources/assets_bundle_manager.h"
#include "tests/resources/res_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace bundletest {

namespace fs = std::filesystem;
using Common::Utils::AssetsBundleManager;
using restest::WriteFile;

inline const std::string kHello = "Assets/Res/Text/Hello.txt";           // res_text.pkg, in text.bundle
inline const std::string kIcons = "Assets/Res/Atlas/Icons.spriteatlas";  // res_atlas.pkg, in ui.bundle
// The folder of each atlas's texture: res_pics1.pkg .. res_pics3.pkg, all in ui.bundle.
inline std::string PictureKey(int i) { return "Assets/Res/Pics" + std::to_string(i) + "/P.png"; }

struct PackedTree {
  testsupport::TempDir dir;
  fs::path package = dir.File("package");

  PackedTree() {
    const fs::path src = dir.File("src");
    WriteFile(src / "content.json", R"({ "version": "1.0.0",
      "groups": [ { "bundle": "ui", "include": ["Assets/Res/Atlas/**", "Assets/Res/Pics*/**"] },
                  { "bundle": "text", "include": ["Assets/Res/Text/**"] } ] })");
    WriteFile(src / "version.txt", "return { app_ver = \"1.0.0\" }\n");
    WriteFile(src / "build_settings.json", "{}\n");
    WriteFile(src / "Resources/Templates/Canvas.template.json", R"({"name": "Canvas"})");
    WriteFile(src / "Resources/Text/Note.txt", "built-in note");
    WriteFile(src / kHello, "hello");
    const char* atlases[] = {"Icons", "Flags", "Coins"};
    for (int i = 1; i <= 3; ++i) {
      engine::RgbaImage picture{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, static_cast<std::uint8_t>(60 * i))};
      const std::vector<std::uint8_t> png = *engine::EncodePng(picture);
      WriteFile(src / PictureKey(i), std::string(png.begin(), png.end()));
      WriteFile(src / ("Assets/Res/Atlas/" + std::string(atlases[i - 1]) + ".spriteatlas"),
                R"({"texture": ")" + PictureKey(i) + R"(", "sprites": {"all": [0, 0, 2, 2]}})");
    }
    auto built = testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + src.string() + "' --package '" +
                                         package.string() + "' --server '" + dir.File("server").string() + "'");
    if (built.exit_code != 0) ADD_FAILURE() << built.err;
  }
  static const PackedTree& Get() {
    static PackedTree packed;
    return packed;
  }
};

class BundleTest : public testsupport::EngineTest {
 protected:
  BundleTest() {
    engine_->application().persistentDataPath = data_.string();
    engine_->packageFiles().SetRoot(PackedTree::Get().package);
    engine_->resources().SetRoot(PackedTree::Get().package / "Resources");
  }

  static AssetsBundleManager* bundles() { return AssetsBundleManager::Instance(); }
  static void Run(engine::Task task) { Common::Utils::CoroutineController::StartGlobalTask(std::move(task)); }
  // Steps frames until `done` holds, at most `frames` of them.
  bool StepUntil(const std::function<bool()>& done, int frames = 30) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }

  testsupport::TempDir dir_;
  fs::path data_ = dir_.File("data");
};

}  // namespace bundletest
