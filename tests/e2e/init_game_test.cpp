// The game `contentc init` writes, as it is: built with contentc, served with one `gameclient serve`
// (content and server list) over HTTPS, run with `gameclient run` into its Main.Init.
#include <signal.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/e2e/child_process.h"
#include "tests/support/loopback_port.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificates.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Single quotes keep a path with spaces as one word, because RunCommand gets the whole command as
// one string. The path itself must hold no single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Each step feeds the next: init writes the game, build splits it into a package and a server
// folder, serve hosts the folder, and run plays the package. The steps are asserted, not just
// expected, because a later one cannot work on what an earlier one failed to make.
TEST(InitGame, BuildsServesAndRunsIntoItsScripts) {
  testsupport::TempDir dir;
  const fs::path game = dir.File("game"), package = dir.File("package"), server = dir.File("server");
  auto init = testsupport::RunCommand(std::string(CONTENTC_BINARY) + " init " + Quoted(game));
  ASSERT_EQ(init.exit_code, 0) << init.err;
  auto built = testsupport::RunCommand(std::string(CONTENTC_BINARY) + " build " + Quoted(game) + " --package " + Quoted(package) +
                                       " --server " + Quoted(server));
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_EQ(built.err.find("warning"), std::string::npos) << "the minimum game builds clean: " << built.err;

  // The one change: the server list's port, 8443 in the generated settings, is a free one here.
  int port = 0;
  {
    // The inner scope destroys free_port before the server starts, so only the number is carried
    // on.
    testsupport::LoopbackPort free_port;
    port = free_port.port();
  }
  ASSERT_GT(port, 0);
  const fs::path settings = package / "build_settings.json";
  std::string text = ReadText(settings);
  const std::string generated = "127.0.0.1:8443";
  // Asserted before the replacement, since std::string::replace throws when find has returned
  // npos.
  ASSERT_NE(text.find(generated), std::string::npos) << text;
  text.replace(text.find(generated), generated.size(), "127.0.0.1:" + std::to_string(port));
  { std::ofstream(settings, std::ios::binary) << text; }

  const auto& certificates = testsupport::TestCertificates::Get();
  const std::string base = "https://127.0.0.1:" + std::to_string(port);
  ChildProcess serve({GAMECLIENT_BINARY, "serve", server.string(), "--port", std::to_string(port), "--tls-cert",
                      certificates.certFile.string(), "--tls-key", certificates.keyFile.string(), "--server-list", base, "--package",
                      package.string(), "--log", dir.File("serve.log").string(), "--quiet"},
                     dir.File("serve.out"), dir.File("serve.err"));
  // A whole first line of output is taken as the sign that the server is up. A client started
  // sooner could meet a refused connection.
  ASSERT_TRUE(WaitForText(dir.File("serve.out"), [](const std::string& t) { return t.find('\n') != std::string::npos; }, 10s,
                          [&] { return serve.Running(); }))
      << ReadText(dir.File("serve.err"));

  const fs::path log = dir.File("run.log");
  // The client's own limit of 50 s is shorter than the 60 s wait below, so a slow run can end by
  // itself and still give an exit code and a log.
  ChildProcess run({GAMECLIENT_BINARY, "run", package.string(), "--data", dir.File("data").string(), "--ca-file",
                    certificates.caFile.string(), "--auto-confirm", "--frames", "3000", "--timeout", "50", "--log", log.string(), "--quiet"},
                   dir.File("run.out"), dir.File("run.err"));
  auto status = run.Wait(60s);
  // The server is stopped before the assertion on the client's status, which would leave the test
  // early, and before its log is read at the end.
  serve.Signal(SIGTERM);
  serve.Wait(10s);
  ASSERT_TRUE(status) << "the run did not end";
  const std::string lines = ReadText(log);
  EXPECT_EQ(status->code, 0) << ReadText(dir.File("run.err")) << lines;
  // The kind and tab in front and the newline behind pin the whole message, so an error that
  // merely mentions Main.Init does not match.
  EXPECT_NE(lines.find("log\tMain.Init\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("log\tDispose\n"), std::string::npos) << lines;
  EXPECT_NE(ReadText(dir.File("serve.log")).find("GET /scripts.bundle 200"), std::string::npos) << "the scripts came from the server";
}

}  // namespace
}  // namespace e2e
