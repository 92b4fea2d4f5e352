// The end-to-end fixture: packing the game, the two serve processes, client runs and the servers' logs.
#include "tests/e2e/e2e_fixture.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tests/e2e/nginx_server.h"
#include "tests/support/launcher_client.h"
#include "tests/support/test_certificates.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;
namespace client = testsupport::launcher;

// Longest a client run may take before it is killed and the test fails.
constexpr auto kRunLimit = 60s;
// Longest a server may take to print its address, or to stop.
constexpr auto kServerLimit = 10s;

// Gives a JSON array of strings: a and b become ["a", "b"], and no items give []. Items are
// written as they are, without escaping, so they must hold no quotes or backslashes.
std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
  return out + "]";
}

// A newline at the end adds no empty line, while a last line without one is still returned.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "log<TAB>GET /art.bundle 200 300123 bytes[, of 400000]" → the answer; none for other lines.
std::optional<Answer> ParseAnswer(const std::string& line) {
  const std::string prefix = "log\t";
  if (line.rfind(prefix, 0) != 0) return std::nullopt;
  std::istringstream in(line.substr(prefix.size()));
  Answer answer;
  std::string bytes, unit;
  // The unit is read as one word, so both "bytes" and "bytes," pass the prefix test: "200 300123
  // bytes" is a whole answer, "206 100 bytes, of 400000" is not. A line with a missing field or a
  // status that is no number is skipped.
  if (!(in >> answer.method >> answer.target >> answer.status >> bytes >> unit) || unit.rfind("bytes", 0) != 0) {
    return std::nullopt;
  }
  answer.whole = unit == "bytes";  // "bytes," when ", of M" follows
  return answer;
}

// Packs the tree at `src` with this build's contentc; a test failure with contentc's reason when it fails.
void Pack(const fs::path& src, const fs::path& package, const fs::path& server) {
  const std::string error = client::Pack(src, package, server);
  if (!error.empty()) ADD_FAILURE() << "contentc: " << error;
}

// Reads the log anew on each call, so answers written since the last call are included, in the
// order of the log. A log that cannot be opened gives no answers.
std::vector<Answer> AnswersIn(const fs::path& log) {
  std::vector<Answer> answers;
  for (const std::string& line : Lines(ReadText(log))) {
    if (auto answer = ParseAnswer(line)) answers.push_back(*answer);
  }
  return answers;
}

}  // namespace

// A server and what the tests need to reach it and to read its answers. port stays 0 until the
// server has started, and log can be set while process is null, as after StopContentServer.
struct E2ETest::Server {
  std::unique_ptr<ChildProcess> process;
  int port = 0;
  fs::path log;
};

// The game is packed once, on the first call. Fixtures copy the result, so a test may change its
// own package and server folders without touching another test's; the shared folders must stay as
// they are.
const PackedGame& Game() {
  // Destroyed at exit, which removes its folder.
  static const std::unique_ptr<PackedGame> game = [] {
    auto packed = std::make_unique<PackedGame>();
    client::WriteGameTree(packed->src,
                          {{"scripts", true, {"Assets/Scripts/**", "Assets/Configs/**"}},
                           {"art", true, {"Assets/Art/**"}},
                           {"text", false, {"Assets/Res/Text/**"}}},
                          "function Init() print('Main.Init') end\n");
    client::WriteFile(packed->src / "Assets/Scripts/Dispose.txt", "print('Dispose')\n");
    // Incompressible content cannot shrink when it is packed, so this asset keeps its bundle
    // large.
    client::WriteFile(packed->src / "Assets/Art/Big.bytes", client::IncompressibleBytes(300000));
    // No server list can be named yet, since the ports are not known; UseServerLists rewrites this
    // file in each test's copy of the package.
    client::WriteFile(packed->src / "build_settings.json", BuildSettingsJson({}));
    fs::copy(fs::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources", packed->src / "Resources",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Packing comes after all files are written, since only what is in the tree by then can reach
    // the package and server folders.
    Pack(packed->src, packed->package, packed->server);
    return packed;
  }();
  return *game;
}

// Only the dev list is filled from the argument; the pub list stays empty. The {0} in the default
// store page stands for the package identifier, so the page opened ends in com.example.e2e.
std::string BuildSettingsJson(const std::vector<std::string>& serverLists) {
  return std::string(R"({ "app_version": "1.0.0", "package_identifier": "com.example.e2e", "first_scene": "Scenes/Boot",)") +
         "\n  \"server_list_dev\": " + JsonList(serverLists) + R"(, "server_list_pub": [],
  "content_cache_folder": "content-cache", "android_activity_delegate": "com.example.e2e.ActivityDelegate",
  "crashlog_app_id_android": "0a1b2c3d4e", "crashlog_app_id_ios": "5f6a7b8c9d",
  "cipher_passphrase": ")" + client::kPassphrase + R"(", "cipher_vector": ")" + client::kVector + R"(",
  "store_page_default": "https://store.example/app/{0}", "store_page_tap": "https://tap.example/game" }
)";
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
std::size_t ClientRun::Count(std::string_view text) const {
  std::size_t n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

// The whole line must be equal, unlike Count, which accepts the text anywhere in a line.
bool ClientRun::HasLine(std::string_view line) const { return std::ranges::find(lines, line) != lines.end(); }

// Puts the ending, the error output and the log into one message for failed checks. A signal is
// named in place of the exit code, which is -1 in that case.
std::string ClientRun::Text() const {
  std::string text = status.signal ? "ended by signal " + std::to_string(status.signal) : "exit code " + std::to_string(status.code);
  text += "\nstderr: " + err + "\nlog:\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The folders must be copied before Serve, which serves the server copy and writes the list
// server's address into the package copy.
E2ETest::E2ETest() {
  fs::copy(Game().package, package_, fs::copy_options::recursive);
  fs::copy(Game().server, server_, fs::copy_options::recursive);
  fs::create_directories(data_);
  Serve();
}

// The servers are stopped here, before dir_ and the other members that they use are destroyed.
E2ETest::~E2ETest() { StopServers(); }

// Starts the game client's serve command and returns once it has printed its address. Port 0 lets
// the system choose a free port. A failed start is recorded as a test failure and still returns an
// object, with port 0, so callers need no null check.
std::unique_ptr<E2ETest::Server> E2ETest::StartServer(const std::string& name, const fs::path& folder,
                                                      const std::vector<std::string>& extra) {
  const testsupport::TestCertificates& certificates = testsupport::TestCertificates::Get();
  auto server = std::make_unique<Server>();
  // serves_ grows with each Serve call, so a restarted server writes to new files and its answers
  // are not mixed with earlier ones.
  const std::string stem = name + "-" + std::to_string(serves_);
  server->log = dir_.File(stem + ".log");
  std::vector<std::string> args = {GAMECLIENT_BINARY, "serve", folder.string(), "--port", "0",
                                   "--tls-cert", certificates.certFile.string(), "--tls-key", certificates.keyFile.string(),
                                   "--log", server->log.string(), "--quiet"};
  args.insert(args.end(), extra.begin(), extra.end());
  const fs::path out = dir_.File(stem + ".out");
  server->process = std::make_unique<ChildProcess>(args, out, dir_.File(stem + ".err"));
  // "serving <folder> on https://127.0.0.1:<port>"
  auto first = WaitForText(out, [](const std::string& text) { return text.find('\n') != std::string::npos; }, kServerLimit,
                           [&] { return server->process->Running(); });
  // The last colon is the one before the port; the one after https comes earlier. No text at all,
  // because the server ended or took too long, counts as no colon.
  const std::size_t colon = first ? first->rfind(':') : std::string::npos;
  if (colon == std::string::npos || first->rfind("serving ", 0) != 0) {
    ADD_FAILURE() << name << " server did not start: " << first.value_or("") << ReadText(dir_.File(stem + ".err"));
    return server;
  }
  // atoi stops at the newline, so ":43210" and a line end give 43210.
  server->port = std::atoi(first->c_str() + colon + 1);
  return server;
}

// Accepts a null pointer and a Server without a process. If SIGTERM does not end the process in
// time, the test fails, and the reset below kills and reaps it through ChildProcess's destructor.
void E2ETest::StopServer(std::unique_ptr<Server>& server) {
  if (server && server->process) {
    server->process->Signal(SIGTERM);
    if (!server->process->Wait(kServerLimit)) ADD_FAILURE() << "a server did not stop on SIGTERM";
  }
  server.reset();
}

void E2ETest::StopServers() {
  StopServer(list_);
  StopServer(content_);
}

void E2ETest::StopContentServer() {
  // The answers it gave stay readable from its log.
  const fs::path log = content_ ? content_->log : fs::path();
  // This resets content_, which is why the log path was copied first. The list server keeps
  // running and still names the address that now has no server.
  StopServer(content_);
  content_ = std::make_unique<Server>();
  content_->log = log;
}

std::unique_ptr<E2ETest::Server> E2ETest::StartNginxServer(const std::string& name, const fs::path& folder, std::size_t rate) {
  NginxServer nginx = StartNginx(dir_.File(name + "-nginx-" + std::to_string(serves_)), folder, {.rate = rate});
  auto server = std::make_unique<Server>();
  // AnswersIn reads this log too, so nginx has to write its lines in the form that ParseAnswer
  // expects.
  server->log = nginx.log;
  if (!nginx.process) {
    ADD_FAILURE() << name << " server: " << nginx.failure;
    return server;
  }
  // The Server takes over the process, so StopServer ends nginx in the same way as a serve
  // process.
  server->process = std::move(nginx.process);
  server->port = nginx.port;
  return server;
}

// The order matters: the list server's answer needs the content server's port, and the package's
// settings need the list server's port. Calling it again replaces both servers, and the package
// then names the new address.
void E2ETest::Serve(const ServeOptions& options) {
  StopServers();
  ++serves_;
  if (options.nginx) {
    content_ = StartNginxServer("content", server_, options.rate);
    // The list server's folder holds nothing but the answer naming the content server.
    const fs::path folder = dir_.File("list-static");
    fs::create_directories(folder);
    client::WriteFile(folder / "serverlist", testsupport::launcher::ServerListAnswer(ContentUrl()));
    // Only the content server is given options.rate; the list server gets 0.
    list_ = StartNginxServer("list", folder, 0);
    UseServerLists({ServerListUrl()});
    return;
  }
  std::vector<std::string> content_args;
  // With a rate of 0 the option is left out altogether.
  if (options.rate > 0) content_args.insert(content_args.end(), {"--rate", std::to_string(options.rate)});
  content_ = StartServer("content", server_, content_args);
  // The list server serves nothing but its answer.
  const fs::path empty = dir_.File("list-folder");
  fs::create_directories(empty);
  const std::string base = ContentUrl();
  list_ = StartServer("list", empty, {"--server-list", base, "--package", package_.string()});
  UseServerLists({ServerListUrl()});
}

// Rewrites the settings file as a whole, so the lists given here replace the earlier ones. It
// affects clients started afterwards.
void E2ETest::UseServerLists(const std::vector<std::string>& serverLists) {
  client::WriteFile(package_ / "build_settings.json", BuildSettingsJson(serverLists));
}

// Without a list server the port is 0, which still gives a well-formed URL.
std::string E2ETest::ServerListUrl() const { return "https://127.0.0.1:" + std::to_string(list_ ? list_->port : 0) + "/serverlist"; }

std::string E2ETest::ContentUrl() const { return "https://127.0.0.1:" + std::to_string(content_ ? content_->port : 0); }

// Puts the member right after the record's opening line, as its first field; the comma is added
// here, so member comes without one. If the record starts differently, the test fails and the file
// is left unchanged.
void E2ETest::AddToServerRecord(const std::string& member) {
  const fs::path record = server_ / "version.txt";
  std::string text = ReadText(record);
  const std::string head = "return {\n";
  ASSERT_EQ(text.rfind(head, 0), 0u) << "the served version record does not start with " << head << text;
  text.insert(head.size(), "    " + member + ",\n");
  client::WriteFile(record, text);
}

std::vector<std::string> E2ETest::ClientArgs(const fs::path& log, const std::vector<std::string>& extra, int frames) const {
  std::vector<std::string> args = {GAMECLIENT_BINARY, "run", package_.string(), "--data", data_.string(),
                                   "--ca-file", testsupport::TestCertificates::Get().caFile.string(), "--auto-confirm",
                                   "--until-quit", "--frames", std::to_string(frames), "--log", log.string(), "--quiet"};
  // The run ends itself, with its own code, before the fixture would kill it.
  if (std::ranges::find(extra, "--timeout") == extra.end()) {
    // With the limit of 60 s this passes 50. A test that gives its own --timeout does not get this
    // one.
    args.insert(args.end(), {"--timeout", std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kRunLimit).count() - 10)});
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Returns without waiting, so a test can act while the client runs. The caller owns the process,
// and destroying it kills a client that is still running. The output files take their names from
// the log's stem, so logs in use together need different stems.
std::unique_ptr<ChildProcess> E2ETest::StartClient(const fs::path& log, const std::vector<std::string>& extra, int frames) {
  const std::string stem = log.stem().string();
  return std::make_unique<ChildProcess>(ClientArgs(log, extra, frames), dir_.File(stem + ".out"), dir_.File(stem + ".err"));
}

// Runs a client to its end and collects its status, log and error output. data_ is kept between
// calls, so a second run in the same test starts with the cache that the first one left.
ClientRun E2ETest::Run(const std::vector<std::string>& extra, int frames) {
  const std::string stem = "run-" + std::to_string(++runs_);
  const fs::path log = dir_.File(stem + ".log");
  std::unique_ptr<ChildProcess> process = StartClient(log, extra, frames);
  ClientRun run;
  if (auto status = process->Wait(kRunLimit)) {
    run.status = *status;
  } else {
    process->Signal(SIGKILL);
    // A killed child still has to be waited for; this normally gives SIGKILL as the signal.
    run.status = process->Wait(kServerLimit).value_or(ExitStatus{});
    ADD_FAILURE() << "the client ran past " << kRunLimit.count() << " s and was killed";
  }
  // The log is read after the process has ended, so it holds everything the client wrote.
  run.lines = Lines(ReadText(log));
  run.err = ReadText(dir_.File(stem + ".err"));
  return run;
}

// Covers the content server of the latest Serve call, and still works after StopContentServer,
// which keeps the log path.
std::vector<Answer> E2ETest::ContentAnswers() const { return content_ ? AnswersIn(content_->log) : std::vector<Answer>{}; }

std::vector<Answer> E2ETest::ListAnswers() const { return list_ ? AnswersIn(list_->log) : std::vector<Answer>{}; }

std::size_t E2ETest::Answered(std::string_view suffix, int status) const {
  std::size_t n = 0;
  for (const Answer& answer : ContentAnswers()) {
    // The size check must come first: for a target shorter than the suffix the subtraction would
    // wrap around to a huge position. With ".bundle" and status 200, "/art.bundle" counts, while
    // an answer for it with status 206 does not.
    n += answer.status == status && answer.target.size() >= suffix.size() &&
         answer.target.compare(answer.target.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  return n;
}

}  // namespace e2e
