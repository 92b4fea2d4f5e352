// gameclient luatable, run as the built binary.
#include <gtest/gtest.h>

#include <string>

#include "lua_table_test_files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using testsupport::GameclientCommand;
using testsupport::RunCommand;

// Runs the luatable command of the built program and checks its exit code, output and files. The
// first test goes from Lua text to JSON and back to Lua text; the second checks that a missing
// file and a bad JSON shape end with a non-zero code and a reason on the error stream.
TEST(LuaTableCommand, ParsesToJsonAndWritesItBack) {
  testsupport::TempDir dir;
  std::string lua = dir.File("v.txt").string();
  luatabletest::WriteBytes(lua, "return { name = \"a b\", gate = { on = true, }, }\n");
  // The paths are put in single quotes so that a shell passes them on as one argument.
  testsupport::ProcessResult parsed = RunCommand(GameclientCommand() + " luatable parse --ex '" + lua + "'");
  ASSERT_EQ(parsed.exit_code, 0) << parsed.err;
  // The space in "a b" is gone because the clean-up removes white space inside quotes too.
  EXPECT_EQ(parsed.out,
            R"({"values":[["name","ab"]],"tables":[["gate",{"values":[["on","true"]],"tables":[]}]]})"
            "\n");

  std::string json = dir.File("v.json").string();
  // The output goes back in untouched, final line feed included, so what parse prints must be
  // valid input for write.
  luatabletest::WriteBytes(json, parsed.out);
  std::string out = dir.File("out.txt").string();
  testsupport::ProcessResult written =
      RunCommand(GameclientCommand() + " luatable write --ex Version '" + json + "' '" + out + "'");
  ASSERT_EQ(written.exit_code, 0) << written.err;
  EXPECT_EQ(luatabletest::ReadBytes(out), std::string(luatabletest::kBom) +
                                              "Version = {\n    [\"name\"] = \"ab\",\n    [\"gate\"] = {\n"
                                              "        [\"on\"] = true,\n    },\n}\n");
}

TEST(LuaTableCommand, FailsWithAReasonOnAMissingFileOrBadJson) {
  testsupport::TempDir dir;
  testsupport::ProcessResult missing =
      RunCommand(GameclientCommand() + " luatable parse '" + dir.File("none.txt").string() + "'");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;

  std::string json = dir.File("bad.json").string();
  luatabletest::WriteBytes(json, R"({"values":[["a",1]],"tables":[]})");
  testsupport::ProcessResult bad = RunCommand(GameclientCommand() + " luatable write '" + json + "' '" +
                                              dir.File("out.txt").string() + "'");
  EXPECT_NE(bad.exit_code, 0);
  // The reader's own path to the bad pair must reach the user: here the value is the number 1
  // where a text or null is needed.
  EXPECT_NE(bad.err.find("$.values[0]"), std::string::npos) << bad.err;
}
