// gameclient run from the outside: exit codes, reasons and the log file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {
// Each test starts gameclient as a process of its own and judges it by exit code, captured output
// and the file it leaves behind. The demo must run to a clean exit, the malformed command lines
// must fail with a short reason, and a package whose first scene is absent must stop with a fixed
// code.
const std::string kDemo = std::string(PROJECT_SOURCE_DIR_PATH) + "/examples/demo";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
}  // namespace

TEST(RunCommand, DemoBootsToTheLauncherAndWritesTheLogFile) {
  testsupport::TempDir dir;
  // Data and log both go to this test's fresh folder, so the log read below can only come from
  // this run.
  auto result = RunCommand(GameclientCommand() + " run '" + kDemo + "' --quiet --data '" + dir.path().string() +
                           "' --log '" + dir.File("client.log").string() + "' --screen 1080x2340");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");  // --quiet
  std::string log = ReadAll(dir.File("client.log"));
  EXPECT_NE(log.find("log\tENGINE UDID->"), std::string::npos) << log;
  EXPECT_NE(log.find("log\tGameLauncher.CheckUpdate reached"), std::string::npos) << log;
}

TEST(RunCommand, BadInputGivesOneLineAndNonZero) {
  struct Case {
    std::string args;
    std::string reason;
  };
  const Case cases[] = {
      {"run /no/such/package", "no package folder at /no/such/package"},
      {"run '" + kDemo + "' --screen 10", "--screen"},
      {"run '" + kDemo + "' --safe-area 1,2,3", "--safe-area"},
      {"run '" + kDemo + "' --frames 0", "--frames"},
      {"run", "PACKAGE"},
  };
  for (const Case& c : cases) {
    auto result = RunCommand(GameclientCommand() + " " + c.args);
    EXPECT_NE(result.exit_code, 0) << c.args;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.args << ": " << result.err;
    // Exactly one newline: a usage text or a second message after the reason would fail here.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(RunCommand, MissingFirstSceneIsReported) {
  testsupport::TempDir dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the client starts.
  std::ofstream(dir.File("build_settings.json")) << R"({"first_scene": "Scenes/Nowhere"})";
  auto result = RunCommand(GameclientCommand() + " run '" + dir.path().string() + "' --quiet");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("Scenes/Nowhere"), std::string::npos) << result.err;
}
