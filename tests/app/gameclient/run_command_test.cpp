// gameclient run from the outside: exit codes, reasons and the log file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/nested_json.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {
// The demo as a source tree, not as a built package; the two take different ways through start-up.
const std::string kDemo = std::string(PROJECT_SOURCE_DIR_PATH) + "/examples/demo";

// A file that cannot be opened reads as an empty string. A check that some text is absent would
// then pass, so the tests pair it with one that some text is present.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
}  // namespace

TEST(RunCommand, DemoBootsToTheLauncherAndWritesTheLogFile) {
  testsupport::TempDir dir;
  auto result = RunCommand(GameclientCommand() + " run '" + kDemo + "' --quiet --data '" + dir.path().string() +
                           "' --log '" + dir.File("client.log").string() + "' --screen 1080x2340");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");  // --quiet
  std::string log = ReadAll(dir.File("client.log"));
  EXPECT_NE(log.find("log\tENGINE UDID->"), std::string::npos) << log;
  // A source tree needs no server: no server list is asked, nothing fails on the way.
  EXPECT_NE(log.find("log\tdevelopment mode: the server list and the update are skipped"), std::string::npos) << log;
  // Both absence checks rely on the finds above having shown that the log was written.
  EXPECT_EQ(log.find("Request CDN with args"), std::string::npos) << log;
  EXPECT_EQ(log.find("error\t"), std::string::npos) << log;
}

TEST(RunCommand, OfflineSkipsTheServerListAndTheUpdateAndAnUnknownLanguageWarns) {
  testsupport::TempDir dir;
  // A built package from the build folder is used here, because a source tree skips the server
  // list by itself and would prove nothing about --offline.
  const std::string package = std::string(PROJECT_BINARY_DIR_PATH) + "/demo-package";
  auto result = RunCommand(GameclientCommand() + " run '" + package + "' --offline --quiet --frames 600 --language Klingon --data '" +
                           dir.path().string() + "' --log '" + dir.File("client.log").string() + "'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The unknown language is only a warning: it goes to the error stream even with --quiet, and the
  // exit code stays 0.
  EXPECT_NE(result.err.find("gameclient: warning: --language Klingon is none the client has texts for"), std::string::npos)
      << result.err;
  const std::string log = ReadAll(dir.File("client.log"));
  EXPECT_NE(log.find("log\toffline: the server list and the update are skipped"), std::string::npos) << log;
  EXPECT_EQ(log.find("Request CDN with args"), std::string::npos) << log;
}

TEST(RunCommand, BadInputGivesOneLineAndNonZero) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("not-pem.txt")) << "just text\n";
  // The first event is complete and the second lacks its frame, so the reason must name events[1],
  // counted from zero.
  std::ofstream(dir.File("bad-input.json")) << R"({"events": [{"frame": 1, "click": "A"}, {"click": "B"}]})";
  std::ofstream(dir.File("bad-answers.json")) << R"({"com.x.Delegate": {"getSysUdid": [1]}})";
  // Holds an opening quote that each row closes after its file name, as in at + "not-pem.txt'".
  const std::string at = "'" + dir.path().string() + "/";
  struct Case {
    std::string args;
    std::string reason;
  };
  // Each row pairs the arguments with a fragment that the error text must contain. Where the whole
  // wording matters the row gives it with the rejected value; elsewhere the name of the option is
  // enough.
  const Case cases[] = {
      {"run /no/such/package", "no package folder at /no/such/package"},
      {"run '" + kDemo + "' --screen 10", "--screen"},
      {"run '" + kDemo + "' --safe-area 1,2,3", "--safe-area"},
      {"run '" + kDemo + "' --frames 0", "--frames: must be a whole number from 1 to 2147483647, got 0"},
      {"run '" + kDemo + "' --frames 1.5", "--frames: must be a whole number"},
      {"run '" + kDemo + "' --dt nan", "--dt: must be a positive number, got nan"},
      {"run '" + kDemo + "' --dt inf", "--dt: must be a positive number, got inf"},
      {"run '" + kDemo + "' --timeout -1", "--timeout: must be a positive number"},
      {"run '" + kDemo + "' --stall-timeout 0", "--stall-timeout: must be a whole number"},
      {"run '" + kDemo + "' --safe-area nan,0,10,10", "--safe-area"},
      {"run '" + kDemo + "' --data " + at + "not-pem.txt'", "is not a folder"},
      {"run '" + kDemo + "' --dump-tree 0:x.json", "--dump-tree: expected FRAME:FILE with a positive frame, got 0:x.json"},
      {"run '" + kDemo + "' --dump-tree tree.json", "--dump-tree: expected FRAME:FILE"},
      {"serve '" + dir.path().string() + "' --port 0 --rate -5", "--rate: must be a whole number from 1"},
      {"run", "PACKAGE"},
      {"run '" + kDemo + "' --ca-file /no/such/ca.pem", "cannot read the CA file /no/such/ca.pem"},
      {"run '" + kDemo + "' --ca-file " + at + "not-pem.txt'", "holds no PEM certificate"},
      {"run '" + kDemo + "' --input " + at + "bad-input.json' --log " + at + "never.log'", "events[1]: has no \"frame\""},
      {"run '" + kDemo + "' --input /no/such/input.json", "cannot read the input script /no/such/input.json"},
      {"run '" + kDemo + "' --platform windows", "--platform"},
      {"run '" + kDemo + "' --seed 1.5", "--seed"},
      {"run '" + kDemo + "' --native-answers " + at + "bad-answers.json'", "getSysUdid"},
      {"run '" + kDemo + "' --native-log /no/such/dir/calls.txt", "cannot write the native log"},
  };
  for (const Case& c : cases) {
    auto result = RunCommand(GameclientCommand() + " " + c.args);
    EXPECT_EQ(result.exit_code, 2) << c.args;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.args << ": " << result.err;
    // Exactly one newline means one line of reason, with no usage text or second message after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The bad-input.json row asked for this log.
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.log")));  // refused before the run began
}

TEST(RunCommand, EveryToolTellsItsVersionAndHelpShowsDefaults) {
  for (const std::string& tool : {GameclientCommand(), testsupport::ContentcCommand()}) {
    auto version = RunCommand(tool + " --version");
    EXPECT_EQ(version.exit_code, 0) << tool;
    // Expects a space and then major version 0, so this line has to change when the tools reach
    // version 1.
    EXPECT_NE(version.out.find(" 0."), std::string::npos) << version.out;
  }
  auto help = RunCommand(GameclientCommand() + " run --help");
  // The help gives an option's type, its check and its default as one token, so a new default
  // frame count has to be changed here as well.
  EXPECT_NE(help.out.find("--frames INT:WHOLE=600"), std::string::npos) << help.out;
}

TEST(RunCommand, FilesNestedPastTheJsonLimitExitTwoWithTheReason) {
  // The same run of unclosed arrays goes into four kinds of file, each read by a different part of
  // start-up. Every reader has to stop at the nesting limit and report it.
  const std::string deep = testsupport::OpenJsonArrays();
  // Offset 512 is counted from zero: 512 arrays may be open, and the next bracket is the one
  // refused.
  const std::string kTooDeep = "bad JSON at offset 512: nesting deeper than 512 levels";
  testsupport::TempDir dir;
  std::ofstream(dir.File("input.json")) << deep;
  std::ofstream(dir.File("answers.json")) << deep;
  const std::filesystem::path tree = dir.File("tree");
  std::filesystem::create_directories(tree);
  // A folder with content.json and one with build_settings.json are separate cases, because the
  // reason names a different file for each.
  std::ofstream(tree / "content.json") << deep;
  const std::filesystem::path package = dir.File("package");
  std::filesystem::create_directories(package);
  std::ofstream(package / "build_settings.json") << deep;
  struct Case {
    std::string args;
    std::string reason;
  };
  const Case cases[] = {
      {"'" + kDemo + "' --input '" + dir.File("input.json").string() + "'",
       "input script " + dir.File("input.json").string() + ": " + kTooDeep},
      {"'" + kDemo + "' --native-answers '" + dir.File("answers.json").string() + "'",
       "native answers: nesting deeper than 512 levels at offset 512 (" + dir.File("answers.json").string() + ")"},
      {"'" + tree.string() + "'", "content.json in " + tree.string() + ": " + kTooDeep},
      {"'" + package.string() + "'", (package / "build_settings.json").string() + ": " + kTooDeep},
  };
  for (const Case& c : cases) {
    auto result = RunCommand(GameclientCommand() + " run " + c.args + " --quiet");
    EXPECT_EQ(result.exit_code, 2) << c.args << ": " << result.err;
    // The whole error stream is compared, so an extra warning or a changed prefix fails this test,
    // unlike the fragment search in BadInputGivesOneLineAndNonZero.
    EXPECT_EQ(result.err, "gameclient: " + c.reason + "\n") << c.args;
  }
}

TEST(RunCommand, AFirstSceneNestedPastTheJsonLimitIsLoggedAndExitsTwo) {
  testsupport::TempDir dir;
  // The settings themselves are valid, so the run gets as far as loading the scene. That is why
  // the parse error is looked for in the log file, while the error stream need only name the
  // scene.
  std::ofstream(dir.File("build_settings.json")) << R"({"first_scene": "Scenes/Deep"})";
  std::filesystem::create_directories(dir.File("Resources/Scenes"));
  std::ofstream(dir.File("Resources/Scenes/Deep.template.json")) << testsupport::OpenJsonArrays();
  auto result = RunCommand(GameclientCommand() + " run '" + dir.path().string() + "' --quiet --log '" +
                           dir.File("client.log").string() + "'");
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_NE(result.err.find("Scenes/Deep"), std::string::npos) << result.err;
  EXPECT_NE(ReadAll(dir.File("client.log"))
                .find("error\tResources: template Scenes/Deep does not load: bad JSON at offset 512: nesting deeper "
                      "than 512 levels"),
            std::string::npos)
      << ReadAll(dir.File("client.log"));
}

TEST(RunCommand, MissingFirstSceneIsReported) {
  testsupport::TempDir dir;
  // Valid settings that name a scene with no template behind it; the exit code is the same 2 as
  // for a scene that does not parse.
  std::ofstream(dir.File("build_settings.json")) << R"({"first_scene": "Scenes/Nowhere"})";
  auto result = RunCommand(GameclientCommand() + " run '" + dir.path().string() + "' --quiet");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("Scenes/Nowhere"), std::string::npos) << result.err;
}

TEST(RunCommand, AndroidPlatformRunsTheAndroidDeviceOverTheRecordingNativeSide) {
  testsupport::TempDir dir;
  // Answers are keyed by class and then by method. The value udid-42 must come out again in the
  // ENGINE UDID line of the log, which shows that the game asked the native side for it.
  std::ofstream(dir.File("answers.json")) << R"({"com.example.demo.ActivityDelegate": {"getSysUdid": "udid-42"}})";
  auto result = RunCommand(GameclientCommand() + " run '" + kDemo + "' --quiet --frames 3 --platform android --data '" +
                           dir.path().string() + "' --native-answers '" + dir.File("answers.json").string() +
                           "' --native-log '" + dir.File("calls.txt").string() + "' --log '" +
                           dir.File("client.log").string() + "'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string log = ReadAll(dir.File("client.log"));
  EXPECT_NE(log.find("log\tAndroidWapper InitWapper"), std::string::npos) << log;
  EXPECT_NE(log.find("log\tENGINE UDID->udid-42"), std::string::npos) << log;
  std::string calls = ReadAll(dir.File("calls.txt"));
  // Calling rfind with position 0 matches only at the very start, so this checks that constructing
  // the delegate and then init() are the first two recorded calls. The #1 marks the instance.
  EXPECT_EQ(calls.rfind("new com.example.demo.ActivityDelegate()\ncom.example.demo.ActivityDelegate#1.init()\n", 0), 0u)
      << calls;
  EXPECT_NE(calls.find("com.example.demo.ActivityDelegate.getSysUdid()\n"), std::string::npos) << calls;
}

TEST(RunCommand, LogLevelFiltersTheConsoleAndTheLogFileKeepsEveryLine) {
  testsupport::TempDir dir;
  // Leaves out --quiet, since an empty console would otherwise say nothing about the level filter.
  auto result = RunCommand(GameclientCommand() + " run '" + kDemo + "' --frames 30 --log-level error --data '" +
                           dir.path().string() + "' --log '" + dir.File("client.log").string() + "'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.find("ENGINE UDID->"), std::string::npos) << result.out;
  // The same line that the console dropped must be in the file, so the level applies to the
  // console alone.
  EXPECT_NE(ReadAll(dir.File("client.log")).find("log\tENGINE UDID->"), std::string::npos);
}
