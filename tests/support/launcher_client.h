// The update launcher run in one process: a launcher game's source tree packed by contentc, a fresh
// client set up over its package, the test server answering the server list and serving the server
// folder under /cdn, and the launcher's pop-up found and confirmed. Shared by the launcher tests and
// the start-to-game benchmark.
//
//   testsupport::TestServer server(testsupport::TestServer::Scheme::Https);
//   testsupport::launcher::ServeGame(server, game.server);
//   testsupport::launcher::PrepareClient(engine, game.package, data.path(), {server.Url("/serverlist")});
//   testsupport::launcher::Boot();
//   ... step frames, calling launcher::ConfirmPopUp() once launcher::PopUp() shows ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace testsupport {

class TestServer;

namespace launcher {

// The client's cipher settings, which the server-list answer is enciphered with.
inline constexpr const char* kPassphrase = "launcher-test-passphrase-0123456";
inline constexpr const char* kVector = "launcher-vector-1";

// One group of content.json: the bundle it makes, whether it goes to the server, the keys it takes.
struct Group {
  std::string bundle;
  bool remote = true;
  std::vector<std::string> include;
};

// Writes what every launcher game's tree holds under `src`: content.json with `groups`, the version
// record (app 1.0.0, res_ver "7", update on), empty build settings, an empty template, an empty
// script map, Assets/Scripts/Main.txt holding `mainText` and the English launcher texts under
// Assets/Res/Text. The caller adds the assets its groups take.
void WriteGameTree(const std::filesystem::path& src, const std::vector<Group>& groups, const std::string& mainText);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// `size` bytes a zip cannot shrink (xorshift); `seed` (not 0) picks which.
std::string IncompressibleBytes(std::size_t size, std::uint32_t seed = 2463534242u);
// Packs `src` with this build's contentc; contentc's error output, or "" when it succeeded.
std::string Pack(const std::filesystem::path& src, const std::filesystem::path& package, const std::filesystem::path& server);
// The names of the bundle files in `folder`, sorted.
std::vector<std::string> BundlesIn(const std::filesystem::path& folder);

// Serves `serverFolder` under /cdn/ and answers /serverlist naming <server>/cdn as the content server.
void ServeGame(TestServer& server, const std::filesystem::path& serverFolder);
// The server-list answer naming `base` as the content server, enciphered with the client's settings.
std::string ServerListAnswer(const std::string& base);
void AnswerServerList(TestServer& server, const std::string& base);
// Replaces the server's version record by one holding the single member `member` (name = "value").
void ServerRecord(TestServer& server, const std::string& member);

// Sets `engine` up as a fresh client over `package` with its persistent data in `data`, asking
// `serverLists` for the content server and trusting the test servers' authority.
void PrepareClient(engine::Engine& engine, const std::filesystem::path& package, const std::filesystem::path& data,
                   const std::vector<std::string>& serverLists);

// Boots as GameEntry does: the launcher is created, then CheckUpdate.
void Boot();
// The live pop-up, or nullptr.
engine::GameObject* PopUp();
// The text of the pop-up's child `child` ("TxtTitle", "TxtInfo"); "" when there is none.
std::string PopUpText(const char* child);
// Clicks the pop-up's confirm button; false when there is no pop-up with one.
bool ConfirmPopUp();

}  // namespace launcher
}  // namespace testsupport
