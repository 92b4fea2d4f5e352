// Resource tests' ground: a content tree packed once by contentc (a remote "scripts" bundle, local
// "text" and "prefabs" bundles), a fresh engine per test with its persistent folder in a temporary
// directory, the server folder served over HTTPS under /cdn, and the resource manager reset.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/game_define.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_catalog.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/content/text_asset.h"
#include "engine/media/png.h"
#include "engine/web/web_settings.h"
#include "net/downloader.h"
#include "resources/res_manager.h"
#include "script/lua_table/host_lua_table.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

namespace restest {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Common::Utils::Owner;
using Common::Utils::ResManager;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Keys of the packed tree.
inline const std::string kMain = "Assets/Scripts/Main.txt";             // remote bundle "scripts"
inline const std::string kPanel = "Assets/Scripts/Panel.template.json"; // remote bundle "scripts"
inline const std::string kEnglish = "Assets/Res/Text/English.txt";      // package bundle "text"
inline const std::string kBox = "Assets/Prefabs/Box.template.json";     // package bundle "prefabs"
inline const std::string kAtlas = "Icons";  // "Assets/Res/SpriteAltas/Icons.spriteatlas", package bundle "ui"
inline constexpr int kManyKeys = 150;
// "Assets/Res/Text/K000.txt" ... "K149.txt", package bundle "text".
inline std::string ManyKey(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Assets/Res/Text/K%03d.txt", i);
  return name;
}

// The tree, packed once per test program.
struct Packed {
  testsupport::TempDir dir;
  fs::path package = dir.File("package");
  fs::path server = dir.File("server");

  Packed() {
    const fs::path src = dir.File("src");
    WriteFile(src / "content.json", R"({ "version": "1.0.0",
      "groups": [ { "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**"] },
                  { "bundle": "text", "include": ["Assets/Res/Text/**"] },
                  { "bundle": "prefabs", "include": ["Assets/Prefabs/**"] },
                  { "bundle": "ui", "include": ["Assets/Res/SpriteAltas/**"] } ] })");
    WriteFile(src / "version.txt", "return { app_ver = \"1.0.0\" }\n");
    WriteFile(src / "build_settings.json", "{}\n");
    WriteFile(src / "Resources/Templates/Canvas.template.json", R"({"name": "Canvas"})");
    WriteFile(src / kMain, "return { name = 'Main' }\n");
    WriteFile(src / kPanel, R"({"name": "Panel"})");
    WriteFile(src / kEnglish, "English text");
    WriteFile(src / kBox, R"({"name": "Box", "children": [{"name": "Lid"}]})");
    engine::RgbaImage picture{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    const std::vector<std::uint8_t> png = *engine::EncodePng(picture);
    WriteFile(src / "Assets/Res/SpriteAltas/Icons.png", std::string(png.begin(), png.end()));
    WriteFile(src / "Assets/Res/SpriteAltas/Icons.spriteatlas",
              R"({"texture": "Assets/Res/SpriteAltas/Icons.png", "sprites": {"left": [0, 0, 2, 2], "right": [2, 0, 2, 2]}})");
    for (int i = 0; i < kManyKeys; ++i) WriteFile(src / ManyKey(i), "text " + std::to_string(i));
    auto built = testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + src.string() + "' --package '" +
                                         package.string() + "' --server '" + server.string() + "'");
    if (built.exit_code != 0) ADD_FAILURE() << built.err;
  }
  static const Packed& Get() {
    static Packed packed;
    return packed;
  }
};

class ResTest : public testsupport::EngineTest {
 protected:
  ResTest() {
    engine::WebSettings::SetCaFile(testsupport::TestServer::CaFile());
    engine_->application().persistentDataPath = dir_.File("data").string();
    engine_->packageFiles().SetRoot(packed().package);
    server_.ServeFolder(packed().server, "/cdn/");
    SetContentBase(server_.Url("/cdn"));
    Common::Extend::KeyedAssetsEx::Init();
    Common::Extend::KeyedAssetsEx::InstallTransformFunc();
    auto init = content().InitializeAsync();
    EXPECT_TRUE(init.IsDone());
    EXPECT_EQ(init.Status(), engine::OperationStatus::Succeeded) << init.Error();
    // As the launcher does: the bundle map from the package's catalog.
    res()->GetAssetBundleMap(ReadText(packed().package / "aa/catalog.json"));
  }

  static ResManager* res() { return ResManager::Instance(); }
  static engine::ContentSystem& content() { return engine::ContentSystem::Instance(); }
  static const Packed& packed() { return Packed::Get(); }
  std::string Cdn() const { return server_.Url("/cdn"); }

  void SetContentBase(const std::string& url) {
    Game::GameDefine::ASSETS_CDN_URL = url;
    content().SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", url);
  }
  // The server version record's custom-downloader switch, in the record as the launcher read it.
  void SetCustomDownloader(bool on) {
    if (!Game::VersionInfo::ServerData()) Game::VersionInfo::TarStr = "return { custom_downloader = \"true\", }\n";
    Game::VersionInfo::ServerData()->SetField("custom_downloader", on ? "true" : "false");
  }

  // One frame as the scheduler runs it: the pool's starts, then the engine's frame.
  void Frame() {
    res()->OnUpdate();
    Step();
  }
  // Steps frames, letting real time pass, until `done` holds; false after `limit`.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
      Frame();
    }
    return true;
  }

  // The record of a key, or nullptr.
  ResManager::RecordPtr Record(const std::string& key) const {
    return res()->m_dictKeyedAssetInfo.Find(key);
  }
  // The catalog entry of a key in the server's catalog.
  engine::CatalogEntry RemoteEntry(const std::string& key) const {
    auto catalog = engine::ContentCatalogData::Parse(ReadText(packed().server / "catalog_1.0.0.json"));
    for (const auto& e : catalog->entries) {
      if (e.key == key) return e;
    }
    ADD_FAILURE() << "no entry " << key;
    return {};
  }
  // The bundle entry a key depends on, in the server's catalog.
  engine::CatalogEntry BundleOf(const std::string& key) const { return RemoteEntry(RemoteEntry(key).dependencies.at(0)); }
  // Switches to the server's catalog, as the update flow does.
  void LoadRemoteCatalog() {
    auto catalog = res()->UpdateCatalogs(Cdn() + "/catalog_1.0.0.json", Owner("test"));
    ASSERT_TRUE(StepUntil([&] { return catalog.IsDone(); }));
    ASSERT_EQ(catalog.Status(), engine::OperationStatus::Succeeded) << catalog.Error();
  }

  testsupport::TempDir dir_;
  testsupport::TestServer server_{testsupport::TestServer::Scheme::Https};
};

}  // namespace restest
