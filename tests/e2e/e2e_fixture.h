// End-to-end ground: a small game packed by contentc once per test program, and per test a copy of
// its package and server folder, two `gameclient serve` processes over HTTPS (the content server,
// and the server list naming it, which the package's build settings name) and `gameclient run`
// started as a process against them, with its log read back.
//
//   class Install : public e2e::E2ETest {};
//   TEST_F(Install, ...) {
//     e2e::ClientRun run = Run();                 // a client over the package, data in data_
//     EXPECT_TRUE(run.Has("Main.Init")) << run.Text();
//     EXPECT_EQ(Answered(".bundle"), 2u);         // answers of the content server, from its log
//   }
//
// The game: remote bundles "scripts" (Assets/Scripts, Assets/Configs) and "art" (Assets/Art, 300 000
// bytes a zip cannot shrink), a package bundle "text" with the launcher's English texts, the demo's
// built-in resources (the first scene holding GameEntry, the launcher's views), content version
// 1.0.0 and a version record with the update on. Its Init prints "Main.Init", its Dispose script
// "Dispose". The game never asks to quit, so every run ends when its frame budget is spent (exit
// code 3 under --until-quit).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

// Frames of a client run: about a third of a second of idle frames on a desktop, and many times the
// few thousand frames that a whole update over loopback takes, so that a loaded machine still
// finishes it within the budget.
inline constexpr int kFrames = 100000;
// The exit code of a run whose frame budget was spent before the game asked to quit.
inline constexpr int kBudgetSpent = 3;
// The exit code of a run whose update could not go on.
inline constexpr int kUpdateFailed = 5;

// A content source tree and what contentc made of it.
struct PackedGame {
  testsupport::TempDir dir;
  fs::path src = dir.File("src");
  fs::path package = dir.File("package");
  fs::path server = dir.File("server");
};
// The game, packed at first use.
const PackedGame& Game();
// The build settings of the game with `serverLists` as its development server lists (its
// publication list stays empty).
std::string BuildSettingsJson(const std::vector<std::string>& serverLists);

// How the servers of a test are started.
struct ServeOptions {
  std::size_t rate = 0;  // bytes per second of the content server; 0: unlimited
  // Debian's nginx serves the server folder, and the server-list answer as a static file, instead of
  // `gameclient serve`: what a game team deploys to.
  bool nginx = false;
};

// One answer of a server, from its request log ("GET /art.bundle 200 300123 bytes").
struct Answer {
  std::string method;
  std::string target;
  int status = 0;
  bool whole = true;  // false when the body was cut short
};

// A finished client run.
struct ClientRun {
  ExitStatus status;
  std::vector<std::string> lines;  // the log file, "KIND<TAB>message" per line
  std::string err;                 // standard error
  // Whether some line holds `text`; how many do.
  bool Has(std::string_view text) const { return Count(text) > 0; }
  std::size_t Count(std::string_view text) const;
  // Whether some line is exactly `line`.
  bool HasLine(std::string_view line) const;
  // The exit status, standard error and the log, for failure messages.
  std::string Text() const;
};

class E2ETest : public ::testing::Test {
 protected:
  // Copies the game's package and server folder into the test's folder and starts the servers.
  E2ETest();
  ~E2ETest() override;

  // (Re)starts both servers (new ports) and points the package's server list at the new list server.
  void Serve(const ServeOptions& options = {});
  // Stops the content server, leaving the server list naming it: connections to it are refused.
  void StopContentServer();
  // Rewrites the package's build settings with these development server lists.
  void UseServerLists(const std::vector<std::string>& serverLists);
  std::string ServerListUrl() const;  // https://127.0.0.1:<list port>/serverlist
  std::string ContentUrl() const;     // https://127.0.0.1:<content port>
  // Adds `member` (name = "value") to the served version record, as its first member.
  void AddToServerRecord(const std::string& member);

  // Runs a client to its end (a test failure, and the client killed, when it runs past a time-out).
  ClientRun Run(const std::vector<std::string>& extra = {}, int frames = kFrames);
  // A client started and left running; its log goes to `log`.
  std::unique_ptr<ChildProcess> StartClient(const fs::path& log, const std::vector<std::string>& extra = {}, int frames = kFrames);

  // The content server's answers so far; how many answered a target ending in `suffix` with `status`.
  std::vector<Answer> ContentAnswers() const;
  std::size_t Answered(std::string_view suffix, int status = 200) const;
  // The server list's answers so far.
  std::vector<Answer> ListAnswers() const;

  fs::path CacheFolder() const { return data_ / "content-cache"; }

  testsupport::TempDir dir_;
  fs::path package_ = dir_.File("package");
  fs::path server_ = dir_.File("server");
  fs::path data_ = dir_.File("data");

 private:
  struct Server;
  // The arguments of `gameclient run` over the package with its data in data_, trusting the test
  // authority, confirming every pop-up, stepping `frames` frames under --until-quit, logging to `log`.
  std::vector<std::string> ClientArgs(const fs::path& log, const std::vector<std::string>& extra, int frames) const;
  std::unique_ptr<Server> StartServer(const std::string& name, const fs::path& folder, const std::vector<std::string>& extra);
  std::unique_ptr<Server> StartNginxServer(const std::string& name, const fs::path& folder, std::size_t rate);
  void StopServers();
  static void StopServer(std::unique_ptr<Server>& server);

  std::unique_ptr<Server> content_;
  std::unique_ptr<Server> list_;
  int runs_ = 0;
  int serves_ = 0;
};

}  // namespace e2e
