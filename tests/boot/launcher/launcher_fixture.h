// Launcher tests' ground: a small game packed once by contentc (remote "scripts" and "art" bundles,
// a package "text" bundle with the launcher's texts), a fresh engine per test with its persistent
// folder in a temporary directory, and an HTTPS test server answering the server list and serving
// the server folder under /cdn. The launcher runs for real: its view, pop-ups, downloads and the
// script manager entering the packed Lua game.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "boot/game_launcher.h"
#include "net/aes.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/launcher_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

namespace launchertest {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace client = testsupport::launcher;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
using testsupport::launcher::WriteFile;

// A content source tree and what contentc made of it: remote "scripts" and "art", package "text".
struct PackedGame {
  testsupport::TempDir dir;
  fs::path src = dir.File("src");
  fs::path package = dir.File("package");
  fs::path server = dir.File("server");

  // Writes the tree (art of `artBytes` bytes) and packs it.
  explicit PackedGame(std::size_t artBytes = 300000, const std::string& mainText = "function Init() print('Main.Init') end\n") {
    client::WriteGameTree(src,
                          {{"scripts", true, {"Assets/Scripts/**", "Assets/Configs/**"}},
                           {"art", true, {"Assets/Art/**"}},
                           {"text", false, {"Assets/Res/Text/**"}}},
                          mainText);
    WriteFile(src / "Assets/Art/Big.bytes", client::IncompressibleBytes(artBytes));
    Pack();
  }
  void Pack() const {
    const std::string error = client::Pack(src, package, server);
    if (!error.empty()) ADD_FAILURE() << error;
  }
};

class LauncherTest : public testsupport::EngineTest {
 protected:
  LauncherTest() { Prepare(); }

  static const PackedGame& Game() {
    static PackedGame game;
    return game;
  }

  // A fresh client over `package`, with the server list naming the test server first.
  void Prepare(const fs::path& package = Game().package, std::vector<std::string> serverLists = {}) {
    if (serverLists.empty()) serverLists = {server_.Url("/serverlist")};
    client::PrepareClient(*engine_, package, data_.path(), serverLists);
    if (!served_) {
      client::ServeGame(server_, server_dir_.empty() ? Game().server : server_dir_);
      served_ = true;
    }
  }
  // Starts over with a new engine, as a second start of the client would, keeping the data folder.
  void Restart(const fs::path& package = Game().package) {
    engine_->Quit();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    Prepare(package);
  }

  static std::string ServerListAnswer(const std::string& base) { return client::ServerListAnswer(base); }
  void AnswerServerList(const std::string& base) { client::AnswerServerList(server_, base); }
  void ServerRecord(const std::string& member) { client::ServerRecord(server_, member); }

  void Boot() { client::Boot(); }
  Game::GameLauncher& launcher() { return *Game::GameLauncher::Instance(); }

  engine::GameObject* PopUp() const { return client::PopUp(); }
  std::string PopUpText(const char* child) const { return client::PopUpText(child); }
  void ConfirmPopUp() { ASSERT_TRUE(client::ConfirmPopUp()) << "no pop-up with a confirm button"; }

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
