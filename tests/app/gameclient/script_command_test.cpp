// gameclient script from the outside: a file that returns, frames stepped until exit, quits, errors.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/launcher_client.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace launcher = testsupport::launcher;
using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {

// Writes the code to t.lua in the test's folder and runs it in a separate process, with the same
// folder as its data directory. `extra` goes onto the command line unquoted, so one string can
// carry several options and their values.
testsupport::ProcessResult RunLua(const testsupport::TempDir& dir, const std::string& code,
                                  const std::string& extra = "") {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the process opens it.
  std::ofstream(dir.File("t.lua")) << code;
  return RunCommand(GameclientCommand() + " script '" + dir.File("t.lua").string() + "' --quiet --data '" +
                    dir.path().string() + "' " + extra);
}

}  // namespace

TEST(ScriptCommand, RunsTheFileAgainstTheHostApi) {
  testsupport::TempDir dir;
  // With no Update defined, the run ends with code 0 when the file returns.
  auto result = RunLua(dir, R"(
    local json = require "rapidjson"
    local lpeg = require "lpeg"
    assert(Common.Utils.FileHelper.SafeWriteAllText(Game.GameDefine.ASSET_VERSION_INFO, "v"))
    print(json.encode({n = 1}), Common.Utils.FileHelper.SafeReadAllText(Game.GameDefine.ASSET_VERSION_INFO),
          lpeg.match(lpeg.P("a")^1, "aaa"))
  )");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Lua's print puts tabs between its values, and lpeg.match without captures returns the position
  // after the match: three letters matched from position 1 give 4.
  EXPECT_EQ(result.out, "{\"n\":1}\tv\t4\n");
}

TEST(ScriptCommand, UpdateStepsFramesUntilExitOrTheBudget) {
  testsupport::TempDir dir;
  // n lives outside Update and so keeps its count between frames: the fourth call prints 4 and
  // os.exit(5) sets the process's code.
  auto exits = RunLua(dir, "local n = 0\nfunction Update(dt) n = n + 1 if n == 4 then print(n) os.exit(5) end end");
  EXPECT_EQ(exits.exit_code, 5) << exits.err;
  EXPECT_EQ(exits.out, "4\n");
  // This Update never exits, so the run uses up its three frames, and that must not pass for
  // success.
  auto spent = RunLua(dir, "function Update(dt) end", "--frames 3");
  EXPECT_NE(spent.exit_code, 0);
}

TEST(ScriptCommand, AQuitAskedForWhileTheFileRunsEndsTheRunWithItsCode) {
  testsupport::TempDir dir;
  // Quit only records the request: print('after') still runs in both cases, and the word frame
  // would appear in the output if Update were stepped even once.
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"no Update", "engine.Application.Quit(4) print('after')"},
      {"an Update that never runs", "engine.Application.Quit(4) print('after') function Update(dt) print('frame') end"},
  };
  for (const auto& c : cases) {
    auto result = RunLua(dir, c.code);
    EXPECT_EQ(result.exit_code, 4) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, "after\n") << c.name << ": the file runs to its end, then no frame steps";
  }
}

TEST(ScriptCommand, AScriptErrorPrintsTheExceptionLine) {
  testsupport::TempDir dir;
  auto result = RunLua(dir, "local function f() error('boom') end\nf()");
  EXPECT_EQ(result.exit_code, 1);
  // rfind with position 0 is a starts-with test: nothing may come before the prefix on standard
  // error.
  EXPECT_EQ(result.err.rfind("Script exception : ", 0), 0u) << result.err;
  // Lua puts the script's path and line ahead of the error text, so only the tail of the message
  // and the start of the traceback are compared.
  EXPECT_NE(result.err.find("boom\n stack traceback:"), std::string::npos) << result.err;
}

// A game packed by contentc whose build settings name different dev and pub server lists, so the
// version record (gateway dev, isDebug) shows in which list Game.GameDefine.CDN gives.
TEST(ScriptCommand, APackageServesKeyedLoadsAndTheVersionRecordAsARunDoes) {
  testsupport::TempDir dir;
  launcher::WriteGameTree(dir.File("src"), {{"local", false, {"Assets/**"}}}, "return 'packed main'");
  launcher::WriteFile(dir.File("src") / "build_settings.json",
                      R"({"server_list_dev": ["https://dev.example"], "server_list_pub": ["https://pub.example"]})");
  // Pack returns its error text, so an empty string means the package was written.
  ASSERT_EQ(launcher::Pack(dir.File("src"), dir.File("package"), dir.File("server")), "");
  // The load finishes in a later frame, so the empty Update is there to keep frames stepping until
  // the callback exits with 0. If the callback did not come, the 20 frames would run out and the
  // exit code would differ.
  auto result = RunLua(dir, R"(
    print(Game.GameDefine.CDN[1])
    Common.Utils.ResManager.Instance:ALoadAsync("Assets/Scripts/Main.txt", "test", function(handle)
      print(handle.Status, handle.Result.text)
      os.exit(0)
    end)
    function Update(dt) end
  )", "--frames 20 --package '" + dir.File("package").string() + "'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "https://dev.example\nSucceeded\treturn 'packed main'\n") << result.err;
}

// Each case sets the limit it is about; the memory cases turn the call budget off with 0, so that
// only the memory limit can end them. The pcall case shows that the budget error is not swallowed:
// a script that could catch it would loop on. The doubling string expects no script position in
// its message, unlike the growing table.
TEST(ScriptCommand, RunawayScriptsEndWithTheScriptErrorLine) {
  testsupport::TempDir dir;
  const struct {
    const char* name;
    const char* code;
    const char* limits;
    const char* message;
  } cases[] = {
      {"a loop at the top level", "while true do end", "--lua-call-budget 0.1", "/t.lua:1: Lua call budget of 0.1 s exceeded"},
      {"a loop in Update", "function Update(dt) while true do end end", "--lua-call-budget 0.1",
       "/t.lua:1: Lua call budget of 0.1 s exceeded"},
      {"a loop caught by pcall again and again", "while true do pcall(function() while true do end end) end",
       "--lua-call-budget 0.1", "/t.lua:1: Lua call budget of 0.1 s exceeded"},
      {"a table growing without end", "local t = {} while true do t[#t + 1] = {} end",
       "--lua-call-budget 0 --lua-memory-limit 32", "/t.lua:1: Lua memory limit of 32 MiB reached"},
      {"a string doubling", "local s = 'x' while true do s = s .. s end", "--lua-call-budget 0 --lua-memory-limit 32",
       "Lua memory limit of 32 MiB reached"},
  };
  for (const auto& c : cases) {
    auto result = RunLua(dir, c.code, c.limits);
    EXPECT_EQ(result.exit_code, 1) << c.name << ": " << result.err;
    EXPECT_EQ(result.err.rfind("Script exception : ", 0), 0u) << c.name << ": " << result.err;
    // The added newline requires the message to end its line, with nothing trailing after it.
    EXPECT_NE(result.err.find(std::string(c.message) + "\n"), std::string::npos) << c.name << ": " << result.err;
  }
}

TEST(ScriptCommand, LimitOptionsRefuseBadValues) {
  testsupport::TempDir dir;
  // The memory limit takes whole numbers only, so 1.5 is refused, while the call budget accepts
  // fractions such as the 0.1 used above. The script is empty, so exit code 2 can only come from
  // the command line.
  for (const char* bad : {"--lua-call-budget -1", "--lua-call-budget nan", "--lua-memory-limit -5", "--lua-memory-limit 1.5"}) {
    EXPECT_EQ(RunLua(dir, "", bad).exit_code, 2) << bad;
  }
  EXPECT_EQ(RunLua(dir, "local n = 0 for i = 1, 1e6 do n = n + i end", "--lua-call-budget 0 --lua-memory-limit 0").exit_code, 0)
      << "0 sets no limit";
}
