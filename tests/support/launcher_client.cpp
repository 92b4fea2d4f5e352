// The update launcher run in one process: game tree, packing, server answers, client set-up, pop-up.
#include "tests/support/launcher_client.h"

#include <algorithm>
#include <fstream>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "boot/game_launcher.h"
#include "boot/boot_hooks.h"
#include "boot/register_components.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "engine/web/web_settings.h"
#include "net/aes.h"
#include "presentation/engine_helper.h"
#include "resources/res_manager.h"
#include "tests/support/process.h"
#include "tests/support/test_server.h"

namespace testsupport::launcher {

namespace fs = std::filesystem;

namespace {

// The launcher's texts, in the text table's map form.
constexpr const char* kEnglishTable = R"({"keys": ["LC_WORD_TEXT_CHECK_UPDATE", "LC_WORD_TEXT_VERIFY_RES", "LC_WORD_NEW_VERSION",
  "LC_WORD_OPTIONAL_UPDATE_POP_TITLE", "LC_WORD_UPDATE_NEW_CONTENT", "LC_WORD_UPDATE_NEW_PREGRESS_RATE",
  "LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE", "LC_ERROR_LOADING_DISK_FULL"],
  "values": ["Checking", "Verifying ", "New version", "Update", "Get {0}: {1}", "Downloading {0}", "Download failed", "Disk full"]})";

// The app_ver here, the version in Layout and the application version in PrepareClient are all
// 1.0.0; change them together unless a test wants them to differ.
constexpr const char* kVersionRecord =
    "return {\n    app_ver = \"1.0.0\",\n    res_ver = \"7\",\n    channel = \"Default\",\n"
    "    enable_update = \"true\",\n    gateway = \"dev\",\n    gatelist = {\n        dev = {\n"
    "            locale = \"en\",\n            device = \"desktop\",\n            platform = \"linux\",\n"
    "            isDebug = \"true\",\n        },\n    },\n}\n";

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  // The separator goes in front of every item but the first, so {a, b} becomes ["a", "b"]. Items
  // are copied in unescaped and must hold no quote or backslash.
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
  return out + "]";
}

std::string Layout(const std::vector<Group>& groups) {
  std::string out = R"({ "version": "1.0.0", "groups": [)";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    // Groups are written in the order given, with a comma before every one but the first. The
    // bundle name goes in unescaped, as the include keys do.
    out += std::string(i ? ",\n" : "\n") + R"(  { "bundle": ")" + g.bundle + R"(", "remote": )" + (g.remote ? "true" : "false") +
           R"(, "include": )" + JsonList(g.include) + " }";
  }
  return out + " ] }\n";
}

engine::Transform* PopUpChild(const char* child) {
  // Looks the pop-up up again on each call, so no pointer to one that has since closed is kept
  // between frames. Callers must check the result for null.
  engine::GameObject* pop = PopUp();
  return pop ? Common::Utils::EngineHelper::FindTheChild(pop, child, true) : nullptr;
}

}  // namespace

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Creates the missing folders first, because opening a stream does not. An existing file is
  // replaced.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteGameTree(const fs::path& src, const std::vector<Group>& groups, const std::string& mainText) {
  // The files can be written in any order, since WriteFile makes the folders it needs.
  WriteFile(src / "content.json", Layout(groups));
  WriteFile(src / "version.txt", kVersionRecord);
  WriteFile(src / "build_settings.json", "{}\n");
  WriteFile(src / "Resources/Templates/Empty.template.json", R"({"name": "Empty"})");
  WriteFile(src / "Assets/Configs/LuaMapFile.txt", R"({"target": []})");
  WriteFile(src / "Assets/Scripts/Main.txt", mainText);
  WriteFile(src / "Assets/Res/Text/English.txt", kEnglishTable);
}

std::string IncompressibleBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  // The state must not be 0: shifts and exclusive-ors of 0 stay 0, and the result would be a run
  // of zero bytes that compresses to almost nothing.
  std::uint32_t x = seed;
  for (char& c : bytes) {
    // Each step works on the result of the one before, so their order matters. The same seed gives
    // the same bytes on every run.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    // Takes the top 8 of the 32 state bits, one byte per round.
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

std::string Pack(const fs::path& src, const fs::path& package, const fs::path& server) {
  // The single quotes keep a path with spaces in one piece; a path that itself holds a single
  // quote would end them early.
  ProcessResult built = RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + src.string() + "' --package '" +
                                   package.string() + "' --server '" + server.string() + "'");
  if (built.exit_code == 0) return "";
  // An empty result means success, so a failure that printed nothing still needs a text of its
  // own.
  return built.err.empty() ? "contentc exited with " + std::to_string(built.exit_code) : built.err;
}

std::vector<std::string> BundlesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Looks at the folder's direct entries and keeps file names without their path.
    if (entry.path().extension() == ".bundle") names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting makes the list comparable with an expected
  // one.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ServerListAnswer(const std::string& base) {
  // The same base fills both the single server and the list of servers, so either member leads the
  // client to the same place.
  const std::string answer = R"({"update_server": ")" + base + R"(", "version": "1.0.0", "update_servers": [")" + base + R"("]})";
  // The added quotes make the reply body a JSON string around the cipher text. Passphrase and
  // vector must be the ones PrepareClient puts into the settings, or the client cannot read the
  // answer.
  return "\"" + Common::Utils::AES::Encrypt(answer, kPassphrase, {}, kVector) + "\"";
}

void AnswerServerList(TestServer& server, const std::string& base) {
  server.Route("/serverlist", Reply{.body = ServerListAnswer(base)});
}

void ServeGame(TestServer& server, const fs::path& serverFolder) {
  server.ServeFolder(serverFolder, "/cdn/");
  // The base is given without a closing slash although the folder is served under "/cdn/".
  AnswerServerList(server, server.Url("/cdn"));
}

void ServerRecord(TestServer& server, const std::string& member) {
  // The comma after the member is added here, so pass res_ver = "8" without one. Call this after
  // ServeGame, whose folder also holds a version.txt.
  server.Route("/cdn/version.txt", Reply{.body = "return {\n    " + member + ",\n}\n"});
}

void PrepareClient(engine::Engine& engine, const fs::path& package, const fs::path& data,
                   const std::vector<std::string>& serverLists) {
  Game::RegisterFrameworkComponents();
  Game::InstallBootHooks();
  Game::BuildSettings settings;
  // The settings are filled in completely before Set and ConfigureFrom receive them, so the build
  // settings and the cipher start from the same values.
  settings.server_list_dev = serverLists;
  settings.cipher_passphrase = kPassphrase;
  settings.cipher_vector = kVector;
  settings.store_page_default = "https://store.example/app/{0}";
  settings.store_page_tap = "https://tap.example/game";
  Game::BuildSettings::Set(settings);
  Common::Utils::AES::ConfigureFrom(settings);
  // Makes the client accept the test server's certificate, which https addresses in serverLists
  // depend on.
  engine::WebSettings::SetCaFile(TestServer::CaFile());
  engine.application().persistentDataPath = data.string();
  engine.application().version = "1.0.0";
  engine.application().identifier = "com.example.launcher";
  // The root has to be in place before Initialize, which takes no path of its own.
  engine.packageFiles().SetRoot(package);
  engine.packageFiles().Initialize();
  // Resources come from the demo project in the source tree and not from the packed game, so a
  // test's own tree need not supply them.
  engine.resources().SetRoot(fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources");
}

// Gets the update check going; the caller then steps frames until the pop-up or the end state it
// waits for appears.
void Boot() { Game::GameLauncher::Instance()->CheckUpdate(); }

engine::GameObject* PopUp() { return engine::GameObject::Find("HintView"); }

std::string PopUpText(const char* child) {
  engine::Transform* t = PopUpChild(child);
  auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  // An empty text can mean no pop-up, no such child, no Text component or a text that is really
  // empty; use PopUp() to tell whether one is showing.
  return text ? text->text() : "";
}

bool ConfirmPopUp() {
  engine::Transform* button = PopUpChild("BtnConfirm");
  auto* click = button ? button->gameObject()->GetComponent<engine::Button>() : nullptr;
  // The result of Click is passed on, so false can also mean that the button was found but did not
  // take the click.
  return click && click->Click();
}

}  // namespace testsupport::launcher
