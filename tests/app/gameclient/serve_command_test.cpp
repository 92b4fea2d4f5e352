// gameclient serve from the outside: files, the server-list answer, the test aids, the request log
// and the command line, against a real process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/gameclient/package_loader.h"
#include "boot/game_launcher.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "net/aes.h"
#include "net/http_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificates.h"

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// Given to the server as --package and loaded by the test itself, so both sides work from the same
// settings.
const std::string kDemo = std::string(PROJECT_SOURCE_DIR_PATH) + "/examples/demo";

// Creates the parent folders first, which is how the server folder and its sub folder come into
// being. Binary mode keeps the bytes as given.
void WriteFile(const fs::path& path, std::string_view data) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// A file that does not exist reads as an empty string, which lets WaitForText poll a log before
// the server has created it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A server folder with a nested file, a folder, a link that leads out of it, and a file beside it
// that must never be served.
struct ServerFolder {
  ServerFolder() {
    WriteFile(dir.File("outside.txt"), "secret");
    // The length is given because the data holds a NUL, where a plain C string would end after six
    // characters. The 12 bytes are the 11 written ones and the literal's own terminator, so a
    // server that treats content as text would be caught out.
    WriteFile(root / "catalog_1.0.0.json", std::string("{\"k\":\"\0\xff\"}\n", 12));
    WriteFile(root / "sub" / "scripts_0a1b.bundle", std::string(70000, 'b'));
    WriteFile(root / "catalog_1.0.0.hash", "0123456789abcdef0123456789abcdef");
    fs::create_symlink(dir.File("outside.txt"), root / "link.txt");
  }
  // Has to stay ahead of root, whose initializer calls it: members are initialized in the order
  // they are declared.
  testsupport::TempDir dir;
  fs::path root = dir.File("server");
};

// A running `gameclient serve`: started with its arguments, its port read from the first line it
// prints, stopped with SIGTERM.
class ServeProcess {
 public:
  // Takes the arguments by value because argv points into these strings, which must stay alive and
  // unmoved until execv has read them.
  explicit ServeProcess(std::vector<std::string> args) {
    args.insert(args.begin(), {GAMECLIENT_BINARY, "serve"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // If the pipe cannot be made, the object stays unstarted: the port is 0, the first line is
    // empty and Stop returns -1.
    int out[2];
    if (::pipe(out) != 0) return;
    // The child's standard output becomes the pipe's write end, and exit code 127 stands for a
    // failed execv. The parent closes its own copy of that end, since a write end left open here
    // would keep RestOfOutput from ever seeing the end of the output.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    out_ = out[0];
    first_line_ = ReadLine(std::chrono::seconds(10));
    std::size_t colon = first_line_.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(first_line_.c_str() + colon + 1);
  }
  ~ServeProcess() {
    Stop();
    if (out_ >= 0) ::close(out_);
  }

  const std::string& firstLine() const { return first_line_; }
  int port() const { return port_; }
  std::string Url(std::string_view scheme, std::string_view target) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(target);
  }
  // SIGTERM, then the exit code (-1 when killed or already stopped).
  int Stop() {
    // Also keeps kill from being called with -1, which would signal every process the user may
    // signal.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Forgetting the reaped process makes a second Stop, such as the destructor's, return -1
    // instead of signalling a pid the system may have given to another process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Whatever the process printed after its first line, until it closed its output.
  std::string RestOfOutput() {
    std::string rest;
    char buffer[4096];
    // Blocks until the write end closes, so call it after Stop; before that it would wait on a
    // server that is still running.
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) rest.append(buffer, static_cast<std::size_t>(n));
    return rest;
  }

 private:
  // Reads one byte at a time so that nothing after the newline is taken from the pipe; that part
  // is left for RestOfOutput. The newline itself is dropped, and at the deadline or at end of
  // output the caller gets what has arrived so far.
  std::string ReadLine(std::chrono::milliseconds limit) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + limit;
    char c = 0;
    while (std::chrono::steady_clock::now() < end) {
      pollfd ready{out_, POLLIN, 0};
      // Waits in slices of 100 ms so that the deadline is looked at again even when the child
      // prints nothing.
      if (::poll(&ready, 1, 100) <= 0) continue;
      if (::read(out_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  // Stays 0 when no port could be read from the first line.
  int port_ = 0;
  std::string first_line_;
};

struct Answer {
  long status = 0;
  std::string body;
  // Empty when the answer has no such header, which keeps that apart from a length of 0.
  std::optional<std::string> length;  // Content-Length
};

// Blocks until the request is over. A status of 0 means that no HTTP answer came, as when plain
// HTTP meets the TLS port.
Answer Fetch(const std::string& url, const std::string& method = "GET") {
  auto request = method == "HEAD" ? engine::WebRequest::Head(url) : engine::WebRequest::Get(url);
  request->SendBlocking();
  return {request->responseCode(), request->text(), request->GetResponseHeader("Content-Length")};
}

// A plain connection that sends one request as it stands; open until destroyed.
class RawConnection {
 public:
  // The request goes out byte for byte, with no URL handling that could tidy up dot segments on
  // the way. If the connection fails nothing is sent, and Read then returns an empty string.
  // MSG_NOSIGNAL keeps a peer that has already closed from ending the test process with SIGPIPE.
  RawConnection(int port, const std::string& request) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    }
  }
  ~RawConnection() { ::close(fd_); }
  // The next bytes of the answer, at most `at_most` (waits for the first of them).
  std::string Read(std::size_t at_most = 4096) {
    std::string answer(at_most, '\0');
    // A single recv: it may bring less than asked for, and an error or a closed connection gives
    // an empty string.
    ssize_t n = ::recv(fd_, answer.data(), at_most, 0);
    answer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return answer;
  }

 private:
  int fd_;
};

// Waits for `text` to show up in the file; the file's content either way.
std::string WaitForText(const fs::path& file, std::string_view text) {
  std::string content;
  // Looks up to 100 times with 50 ms between, about five seconds in all. A timeout is not reported
  // here; the caller's own check on the returned content fails.
  for (int i = 0; i < 100 && (content = ReadFile(file)).find(text) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return content;
}

class ServeCommandTest : public testsupport::EngineTest {
 protected:
  // Makes the test certificate authority the one that requests check against, so HTTPS fetches
  // from the local server verify.
  ServeCommandTest() { engine::WebSettings::SetCaFile(testsupport::TestCertificates::Get().caFile.string()); }

  ServerFolder folder_;
};

TEST_F(ServeCommandTest, ServesTheFolderOverHttpsByteExactAndNothingOutsideIt) {
  const auto& tls = testsupport::TestCertificates::Get();
  ServeProcess serve({folder_.root.string(), "--port", "0", "--tls-cert", tls.certFile.string(), "--tls-key",
                      tls.keyFile.string(), "--quiet"});
  ASSERT_EQ(serve.firstLine(), "serving " + folder_.root.string() + " on https://127.0.0.1:" +
                                   std::to_string(serve.port()));
  struct Case {
    const char* target;
    long status;
    std::string body;
  };
  const Case cases[] = {
      {"/catalog_1.0.0.json", 200, ReadFile(folder_.root / "catalog_1.0.0.json")},
      {"/sub/scripts_0a1b.bundle?v=1", 200, std::string(70000, 'b')},
      {"/missing.bundle", 404, "not found\n"},
      {"/%2e%2e/outside.txt", 404, "not found\n"},  // decoded to ".." before it is looked up
      {"/sub/..%2F..%2Foutside.txt", 404, "not found\n"},
      {"/link.txt", 404, "not found\n"},  // its real path is outside the folder
      {"/sub", 404, "not found\n"},       // no listing
      {"/", 404, "not found\n"},
      {"/serverlist", 404, "not found\n"},  // no --server-list
  };
  for (const Case& c : cases) {
    Answer answer = Fetch(serve.Url("https", c.target));
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
    // The length is checked on refusals too: "not found\n" has to announce 10.
    EXPECT_EQ(answer.length, std::to_string(c.body.size())) << c.target;
  }
  Answer head = Fetch(serve.Url("https", "/sub/scripts_0a1b.bundle"), "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.length, "70000");
  auto ranged = engine::WebRequest::Get(serve.Url("https", "/sub/scripts_0a1b.bundle"));
  // The range starts past the 70000 bytes of the file, so a server that honoured ranges could not
  // answer it with 200 and the whole body.
  ranged->SetRequestHeader("Range", "bytes=100000-200000");
  ranged->SendBlocking();
  EXPECT_EQ(ranged->responseCode(), 200) << "ranges are ignored: the whole file";
  EXPECT_EQ(ranged->text().size(), 70000u);
  EXPECT_EQ(Fetch(serve.Url("http", "/catalog_1.0.0.json")).status, 0) << "HTTPS only";
  EXPECT_EQ(serve.Stop(), 0);
}

TEST_F(ServeCommandTest, LiteralDotDotSegmentsAreRefused) {
  ServeProcess serve({folder_.root.string(), "--port", "0", "--quiet"});
  for (const char* target : {"/../outside.txt", "/sub/../../outside.txt", "/./catalog_1.0.0.json"}) {
    // The temporary connection lives until the end of this statement, long enough for Read to get
    // the answer. The last target names a file that exists, so its 404 shows that a lone dot
    // segment is refused as well.
    std::string answer =
        RawConnection(serve.port(), "GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n\r\n").Read();
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 404")) << target;
    EXPECT_THAT(answer, testing::Not(HasSubstr("secret"))) << target;
  }
}

TEST_F(ServeCommandTest, APortInUseIsRefused) {
  ServeProcess first({folder_.root.string(), "--port", "0", "--quiet"});
  // If the second server did start, timeout would end it with 124, not the 1 expected for a port
  // that is taken.
  auto second = testsupport::RunCommand("timeout 10 " + testsupport::GameclientCommand() + " serve '" +
                                        folder_.root.string() + "' --port " + std::to_string(first.port()));
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err, "gameclient: cannot listen on 127.0.0.1:" + std::to_string(first.port()) + "\n");
}

TEST_F(ServeCommandTest, ServerListAnswerDecodesInTheLauncherToTheBaseUrl) {
  ServeProcess serve({folder_.root.string(), "--port", "0", "--package", kDemo, "--server-list",
                      "https://cdn.example.com/game/", "--quiet"});
  std::string error;
  auto package = gameclient::LoadPackage(kDemo, &error);
  ASSERT_TRUE(package) << error;
  // The decoder must hold the package's cipher settings, and the data type must be registered,
  // before the answer is decoded below.
  Common::Utils::AES::ConfigureFrom(package->settings);
  Game::ServerListData::Register();

  auto request = engine::WebRequest::Get(serve.Url("http", "/serverlist?platform=android&v=1"));
  request->SendBlocking();
  ASSERT_EQ(request->responseCode(), 200);
  // The body is a JSON string, not an object; the list itself only appears after decoding.
  EXPECT_EQ(request->text().front(), '"');
  auto data = Common::Utils::HTTPManager::Instance()->DecodeResult<Game::ServerListData>(*request);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->update_server, "https://cdn.example.com/game/");
  EXPECT_EQ(data->version, package->settings.app_version);
  // The one address given on the command line fills both update_server and this list.
  EXPECT_EQ(data->update_servers, std::vector<std::string>{"https://cdn.example.com/game/"});
  EXPECT_THAT(Common::Utils::HTTPManager::Instance()->DecodeResultText(*request).value_or(""),
              HasSubstr("\"update_servers\":[\"https://cdn.example.com/game/\"]"));
}

TEST_F(ServeCommandTest, FailOnceAnswers503ToTheFirstGetOfEachMatchingPath) {
  ServeProcess serve({folder_.root.string(), "--port", "0", "--fail-once", "*.hash", "--fail-once", "sub/**",
                      "--quiet"});
  // Comes before the GETs on purpose: the same path still has to answer 503 to its first GET, so a
  // HEAD must not use the failure up.
  EXPECT_EQ(Fetch(serve.Url("http", "/catalog_1.0.0.hash"), "HEAD").status, 200) << "HEAD takes no failure";
  // The failure is counted per path, not per pattern: both .hash paths fail once under *.hash. It
  // also comes before the file lookup, so a missing file gives 503 first and 404 after. The .json
  // path matches neither pattern.
  const std::pair<const char*, std::vector<long>> cases[] = {
      {"/catalog_1.0.0.hash", {503, 200, 200}},
      {"/sub/scripts_0a1b.bundle", {503, 200}},
      {"/missing.hash", {503, 404}},
      {"/catalog_1.0.0.json", {200, 200}},
  };
  for (const auto& [target, statuses] : cases) {
    for (long status : statuses) EXPECT_EQ(Fetch(serve.Url("http", target)).status, status) << target;
  }
}

TEST_F(ServeCommandTest, LogsEachRequestAndStopsMidBodyOnSigterm) {
  // Large enough, at the rate set below, to be still going out when the one-second timeout strikes
  // and again when the signal arrives.
  WriteFile(folder_.root / "big.bin", std::string(20000, 'z'));
  const fs::path log = folder_.dir.File("serve.log");
  ServeProcess serve({folder_.root.string(), "--port", "0", "--rate", "4000", "--log", log.string()});
  ASSERT_GT(serve.port(), 0);
  EXPECT_EQ(Fetch(serve.Url("http", "/catalog_1.0.0.hash")).status, 200);
  EXPECT_EQ(Fetch(serve.Url("http", "/nope?x=1")).status, 404);
  // A client that gives up mid-body: the line says how much of the body went out.
  auto slow = engine::WebRequest::Get(serve.Url("http", "/big.bin"));
  slow->SetTimeout(1);
  slow->SendBlocking();
  EXPECT_TRUE(slow->IsNetworkError());
  // The server notices the lost client some time after the client has given up, so the log is
  // polled for this line before any of the others are checked.
  std::string lines = WaitForText(log, "GET /big.bin 200");
  // The counts are body bytes: 32 for the hash file, 10 for the "not found\n" of the 404.
  EXPECT_THAT(lines, HasSubstr("log\tGET /catalog_1.0.0.hash 200 32 bytes\n"));
  EXPECT_THAT(lines, HasSubstr("log\tGET /nope?x=1 404 10 bytes\n"));
  EXPECT_THAT(lines, testing::ContainsRegex("log\tGET /big\\.bin 200 [0-9]+ bytes, of 20000\n"));

  // A body still being paced out when the signal comes does not hold the exit up.
  RawConnection reading(serve.port(), "GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n");
  // Seeing the start of the answer first proves that the server is already sending this body when
  // SIGTERM comes.
  EXPECT_THAT(reading.Read(200), testing::StartsWith("HTTP/1.1 200"));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(serve.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  EXPECT_THAT(serve.RestOfOutput(), HasSubstr("GET /nope?x=1 404 10 bytes\n")) << "the console gets them too";
}

TEST(ServeCommand, BadArgumentsExitTwoWithOneLine) {
  testsupport::TempDir dir;
  WriteFile(dir.File("not.pem"), "not a certificate");
  const std::string folder = "'" + dir.path().string() + "'";
  const std::string pem = "'" + dir.File("not.pem").string() + "'";
  // Removes both cipher variables from the environment, so that a value set on the developer's
  // machine cannot supply what the cipher settings case needs to be missing.
  const std::string no_cipher = "env -u GAMECLIENT_CIPHER_PASSPHRASE -u GAMECLIENT_CIPHER_VECTOR ";
  // Each command line is paired with a piece of text that its error must contain, mostly the
  // option at fault. Port 0 in the other cases keeps the port from being a second reason to fail.
  const std::pair<std::string, const char*> cases[] = {
      {"serve " + folder, "--port"},
      {"serve '" + dir.File("none").string() + "' --port 0", "SERVER_DIR"},
      {"serve " + folder + " --port 0 --tls-cert " + pem, "--tls-key"},
      {"serve " + folder + " --port 0 --tls-key " + pem, "--tls-cert"},
      {"serve " + folder + " --port 0 --tls-cert " + pem + " --tls-key " + pem, "TLS"},
      {"serve " + folder + " --port 0 --rate 0", "--rate"},
      {"serve " + folder + " --port 70000", "--port"},
      {"serve " + folder + " --port 0 --server-list http://127.0.0.1/", "cipher settings"},
      {"serve " + folder + " --port 0 --package " + folder + "/nothing --server-list http://x/", "no package"},
  };
  for (const auto& [args, reason] : cases) {
    // `timeout`: a case that wrongly starts serving fails instead of hanging the suite.
    auto result = testsupport::RunCommand(no_cipher + "timeout 10 " + testsupport::GameclientCommand() + " " + args);
    EXPECT_EQ(result.exit_code, 2) << args;
    EXPECT_THAT(result.err, HasSubstr(reason)) << args;
    // Counting newlines holds the error to a single line, with no usage text after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << args << ": " << result.err;
    EXPECT_EQ(result.out, "") << args;
  }
}

}  // namespace
