// Script host tests' ground: a content source tree of scripts and text tables packed by contentc
// into a package bundle, a fresh engine and content system over it, the resource manager's wait
// pool stepped each frame, and the demo's built-in templates for the launcher's view.
#pragma once

#include <map>
#include <string>

#include "base/game_define.h"
#include "boot/boot_hooks.h"
#include "boot/register_components.h"
#include "engine/content/content_system.h"
#include "engine/content/resources.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"
#include "script/script_manager.h"
#include "tests/engine/content/content_fixture.h"

namespace scripthosttest {

// Reads the scripts' global `trace` (joined by ",") in its disable hook: made after the script
// manager, it sees the trace once quit has delivered the manager's own hooks, before the
// environment is disposed.
struct TraceAtQuit : engine::Component {
  Common::Utils::ScriptManager* manager = nullptr;
  std::string* out = nullptr;
  void OnDisable() override {
    *out = manager->LuaEnv()->DoString("return table.concat(trace, ',')", "p").at(0).As<std::string>();
  }
  // A probe on a new object, writing into *out.
  static void Attach(Common::Utils::ScriptManager* manager, std::string* out) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<TraceAtQuit>();
    probe->manager = manager;
    probe->out = out;
  }
};

class ScriptHostTest : public testsupport::EngineTest {
 protected:
  // Packs `files` (path → text, besides a fixed layout) and mounts the package.
  void Mount(const std::map<std::string, std::string>& files) {
    contenttest::WriteFile(source_.File("content.json"), R"({ "version": "1.0.0",
      "groups": [ { "bundle": "scripts", "remote": false, "include": ["Assets/Scripts/**", "Assets/Configs/**"] },
                  { "bundle": "text", "remote": false, "include": ["Assets/Res/Text/**"] } ] })");
    contenttest::WriteFile(source_.File("version.txt"), "return { app_ver = \"1.0.0\" }\n");
    contenttest::WriteFile(source_.File("build_settings.json"), "{}\n");
    contenttest::WriteFile(source_.File("Resources/Templates/Empty.template.json"), R"({"name": "Empty"})");
    for (const auto& [path, text] : files) contenttest::WriteFile(source_.File(path), text);
    auto built = testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + source_.path().string() +
                                         "' --package '" + out_.File("package").string() + "' --server '" +
                                         out_.File("server").string() + "'");
    ASSERT_EQ(built.exit_code, 0) << built.err;
    Game::RegisterFrameworkComponents();
    Game::InstallBootHooks();
    engine_->packageFiles().SetRoot(out_.File("package"));
    engine_->packageFiles().Initialize();
    engine_->resources().SetRoot(std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
    engine_->application().persistentDataPath = out_.File("data").string();
    auto init = engine::ContentSystem::Instance().InitializeAsync();
    ASSERT_TRUE(init.IsDone()) << "package-only initialisation completes inside the call";
    Common::Extend::KeyedAssetsEx::Init();
    engine_->AddSystem(engine::FrameStage::Completion, [] { Common::Utils::ResManager::Instance()->OnUpdate(); });
  }

  testsupport::TempDir source_;
  testsupport::TempDir out_;
};

}  // namespace scripthosttest
