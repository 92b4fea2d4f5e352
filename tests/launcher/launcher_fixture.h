// Launcher tests' ground: a small game packed once by contentc (remote "scripts" and "art" bundles,
// a package "text" bundle with the launcher's texts), a fresh engine per test with its persistent
// folder in a temporary directory, and an HTTPS test server answering the server list and serving
// the server folder under /cdn. The launcher runs for real: its view, pop-ups, downloads and the
// script manager entering the packed Lua game.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "boot/build_settings.h"
#include "boot/game_define.h"
#include "boot/game_launcher.h"
#include "boot/hint_view.h"
#include "boot/localization_manager.h"
#include "boot/register_components.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/ui/widgets.h"
#include "engine/web/web_settings.h"
#include "net/aes.h"
#include "net/downloader.h"
#include "presentation/engine_helper.h"
#include "resources/res_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

namespace launchertest {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline constexpr const char* kPassphrase = "launcher-test-passphrase-0123456";
inline constexpr const char* kVector = "launcher-vector-1";

// The launcher's texts, in the text table's map form.
inline const char* kEnglishTable = R"({"keys": ["LC_WORD_TEXT_CHECK_UPDATE", "LC_WORD_TEXT_VERIFY_RES", "LC_WORD_NEW_VERSION",
  "LC_WORD_OPTIONAL_UPDATE_POP_TITLE", "LC_WORD_UPDATE_NEW_CONTENT", "LC_WORD_UPDATE_NEW_PREGRESS_RATE",
  "LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE"],
  "values": ["Checking", "Verifying ", "New version", "Update", "Get {0}: {1}", "Downloading {0}", "Download failed"]})";

// A content source tree and what contentc made of it.
struct PackedGame {
  testsupport::TempDir dir;
  fs::path src = dir.File("src");
  fs::path package = dir.File("package");
  fs::path server = dir.File("server");

  // Writes the tree (art of `artBytes` bytes) and packs it.
  explicit PackedGame(std::size_t artBytes = 300000, const std::string& mainText = "function Init() print('Main.Init') end\n") {
    WriteFile(src / "content.json", R"({ "version": "1.0.0",
      "groups": [ { "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**", "Assets/Configs/**"] },
                  { "bundle": "art", "remote": true, "include": ["Assets/Art/**"] },
                  { "bundle": "text", "remote": false, "include": ["Assets/Res/Text/**"] } ] })");
    WriteFile(src / "version.txt",
              "return {\n    app_ver = \"1.0.0\",\n    res_ver = \"7\",\n    channel = \"Default\",\n"
              "    enable_update = \"true\",\n    gateway = \"dev\",\n    gatelist = {\n        dev = {\n"
              "            locale = \"en\",\n            device = \"desktop\",\n            platform = \"linux\",\n"
              "            isDebug = \"true\",\n        },\n    },\n}\n");
    WriteFile(src / "build_settings.json", "{}\n");
    WriteFile(src / "Resources/Templates/Empty.template.json", R"({"name": "Empty"})");
    WriteFile(src / "Assets/Configs/LuaMapFile.txt", R"({"target": []})");
    WriteFile(src / "Assets/Scripts/Main.txt", mainText);
    std::string art(artBytes, '\0');
    std::uint32_t x = 2463534242u;  // xorshift: bytes a zip cannot shrink
    for (char& c : art) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      c = static_cast<char>(x >> 24);
    }
    WriteFile(src / "Assets/Art/Big.bytes", art);
    WriteFile(src / "Assets/Res/Text/English.txt", kEnglishTable);
    Pack();
  }
  void Pack() const {
    auto built = testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + src.string() + "' --package '" +
                                         package.string() + "' --server '" + server.string() + "'");
    if (built.exit_code != 0) ADD_FAILURE() << built.err;
  }
  // The bundle files on the server.
  std::vector<std::string> RemoteBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(server)) {
      if (entry.path().extension() == ".bundle") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

class LauncherTest : public testsupport::EngineTest {
 protected:
  LauncherTest() { Prepare(); }
  ~LauncherTest() override { Forget(); }

  static const PackedGame& Game() {
    static PackedGame game;
    return game;
  }

  // A fresh client over `package`, with the server list naming the test server first.
  void Prepare(const fs::path& package = Game().package, std::vector<std::string> serverLists = {}) {
    Forget();
    Game::RegisterFrameworkComponents();
    Game::BuildSettings settings;
    settings.server_list_dev = serverLists.empty() ? std::vector<std::string>{server_.Url("/serverlist")} : serverLists;
    settings.cipher_passphrase = kPassphrase;
    settings.cipher_vector = kVector;
    settings.store_page_default = "https://store.example/app/{0}";
    settings.store_page_tap = "https://tap.example/game";
    Game::BuildSettings::Set(settings);
    Common::Utils::AES::ConfigureFrom(settings);
    Game::GameDefine::ResetForNewRun();
    engine::WebSettings::SetCaFile(testsupport::TestServer::CaFile());
    engine_->application().persistentDataPath = data_.path().string();
    engine_->application().version = "1.0.0";
    engine_->application().identifier = "com.example.launcher";
    engine_->packageFiles().SetRoot(package);
    engine_->packageFiles().Initialize();
    engine_->resources().SetRoot(fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
    if (!served_) {
      server_.ServeFolder(server_dir_.empty() ? Game().server : server_dir_, "/cdn/");
      AnswerServerList(server_.Url("/cdn"));
      served_ = true;
    }
  }
  static void Forget() {
    engine::ContentSystem::ResetInstance();
    Common::Utils::ResManager::Instance()->ResetForNewRun();
    Common::Utils::Downloader::ForgetCachedList();
    engine::BundleCache::Default().SetRoot({});
    Game::GameDefine::ResetForNewRun();
    LocalizationManager::Initialize = false;
    LocalizationManager::curLanguage = "ChineseSimplified";  // the table loads again at the next switch
  }
  // Starts over with a new engine, as a second start of the client would, keeping the data folder.
  void Restart(const fs::path& package = Game().package) {
    engine_->Quit();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    Prepare(package);
  }

  // The enciphered server-list answer naming `base` as the content server.
  static std::string ServerListAnswer(const std::string& base) {
    return "\"" + Common::Utils::AES::Encrypt(R"({"update_server": ")" + base + R"(", "version": "1.0.0", "update_servers": [")" + base + R"("]})") + "\"";
  }
  void AnswerServerList(const std::string& base) { server_.Route("/serverlist", testsupport::Reply{.body = ServerListAnswer(base)}); }

  // The server's version record with one member (name = "value").
  void ServerRecord(const std::string& member) {
    server_.Route("/cdn/version.txt", testsupport::Reply{.body = "return {\n    " + member + ",\n}\n"});
  }

  // Boots as GameEntry does: the launcher is created, then CheckUpdate.
  void Boot() { Game::GameLauncher::Instance()->CheckUpdate(); }
  Game::GameLauncher& launcher() { return *Game::GameLauncher::Instance(); }

  // The live pop-up, or nullptr.
  engine::GameObject* PopUp() const { return engine::GameObject::Find("HintView"); }
  std::string PopUpText(const char* child) const {
    engine::GameObject* pop = PopUp();
    engine::Transform* t = pop ? Common::Utils::EngineHelper::FindTheChild(pop, child, true) : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "";
  }
  void ConfirmPopUp() {
    engine::Transform* button = PopUp() ? Common::Utils::EngineHelper::FindTheChild(PopUp(), "BtnConfirm", true) : nullptr;
    ASSERT_NE(button, nullptr) << "no pop-up with a confirm button";
    ASSERT_TRUE(button->gameObject()->GetComponent<engine::Button>()->Click());
  }

  // Steps until the game's Main.Init ran, confirming pop-ups along the way when asked.
  bool RunToGame(bool confirm = true, std::chrono::milliseconds limit = 20s) {
    return StepUntil(
        [&]() -> bool {
          if (confirm && PopUp()) ConfirmPopUp();
          return log_->Contains("Main.Init");
        },
        limit);
  }
  // The captured log, for failure messages.
  std::string LogText() {
    std::string text;
    for (const auto& line : log_->lines) text += line.message + "\n";
    return text;
  }
  // Requests the server saw for paths ending in `suffix`.
  std::size_t RequestsEndingIn(const std::string& suffix) const {
    std::size_t n = 0;
    for (const auto& r : server_.Requests()) n += r.path.size() >= suffix.size() && r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
  }
  fs::path CacheFolder() const { return data_.path() / "content-cache"; }

  testsupport::TestServer server_{testsupport::TestServer::Scheme::Https};
  testsupport::TempDir data_;
  fs::path server_dir_;
  bool served_ = false;
};

}  // namespace launchertest
