// gameclient luatable, run as the built binary.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "tests/script/lua_table/lua_table_test_files.h"
#include "script/lua_table/host_lua_table.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using Common::Utils::HostLuaTable;
using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {
// `luatable write --ex Version` of `json` into a file of `dir`; that file's path (a test failure
// when the command fails).
std::string WriteBack(const testsupport::TempDir& dir, const std::string& json) {
  const std::string in = dir.File("v.json").string();
  luatabletest::WriteBytes(in, json);
  const std::string out = dir.File("out.txt").string();
  testsupport::ProcessResult written = RunCommand(GameclientCommand() + " luatable write --ex Version '" + in + "' '" + out + "'");
  // A fatal ASSERT can only return void, so this helper records the failure with EXPECT and still
  // returns the path. The caller's byte comparison then fails too if nothing was written.
  EXPECT_EQ(written.exit_code, 0) << written.err;
  return out;
}
}  // namespace

TEST(LuaTableCommand, ParsesToJsonAndWritesItBack) {
  testsupport::TempDir dir;
  std::string lua = dir.File("v.txt").string();
  luatabletest::WriteBytes(lua, "return { name = \"a b\", gate = { on = true, }, }\n");
  testsupport::ProcessResult parsed = RunCommand(GameclientCommand() + " luatable parse --ex '" + lua + "'");
  ASSERT_EQ(parsed.exit_code, 0) << parsed.err;
  // The expected text fixes the shape of the JSON: scalars come under values and nested tables
  // under tables, each as a [key, content] pair. With --ex the space in "a b" is gone, and the
  // boolean arrives as the string "true".
  EXPECT_EQ(parsed.out,
            R"({"values":[["name","ab"]],"tables":[["gate",{"values":[["on","true"]],"tables":[]}]]})"
            "\n");

  const std::string out = WriteBack(dir, parsed.out);
  // Going back to Lua, "ab" is quoted while the string "true" becomes a bare true. Keys are
  // written in brackets and the text starts with kBom.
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
  // The 1 stands where a string, or an array mixing strings and byte numbers, is accepted, so the
  // reason must point at that pair by its zero-based path.
  luatabletest::WriteBytes(json, R"({"values":[["a",1]],"tables":[]})");
  testsupport::ProcessResult bad = RunCommand(GameclientCommand() + " luatable write '" + json + "' '" +
                                              dir.File("out.txt").string() + "'");
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_NE(bad.err.find("$.values[0]"), std::string::npos) << bad.err;
}

TEST(LuaTableCommand, BytesThatAreNotUtf8PrintAsValidJsonAndWriteBackTheSameBytes) {
  testsupport::TempDir dir;
  std::string lua = dir.File("v.txt").string();
  luatabletest::WriteBytes(
      lua, "return { name = \"caf\xE9\", [\"k\xFF\"] = \"\xC3\xA9\", t\xC0 = { v = \"\xED\xA0\x80\", }, }");
  testsupport::ProcessResult parsed = RunCommand(GameclientCommand() + " luatable parse --ex '" + lua + "'");
  ASSERT_EQ(parsed.exit_code, 0) << parsed.err;
  rapidjson::Document document;
  // RapidJSON checks the encoding of strings only when given this flag; without it stray bytes in
  // the output would still parse.
  document.Parse<rapidjson::kParseValidateEncodingFlag>(parsed.out.data(), parsed.out.size());
  EXPECT_FALSE(document.HasParseError()) << parsed.out;
  // Text that is not UTF-8 becomes an array of readable pieces and byte numbers, so "caf\xE9"
  // gives ["caf",233]. The valid pair C3 A9 stays a plain string; it sits in an ordinary literal
  // because raw strings do not process escapes.
  EXPECT_EQ(parsed.out, R"({"values":[["name",["caf",233]],[["k",255],")" "\xC3\xA9" R"("]],)"
                        R"("tables":[[["t",192],{"values":[["v",[237,160,128]]],"tables":[]}]]})" "\n");

  const std::string out = WriteBack(dir, parsed.out);
  // The table is also written directly in this process, so that the next check compares the route
  // through JSON with one that never leaves Lua tables.
  ASSERT_TRUE(HostLuaTable::ParseFromFileEx(lua)->WriteToFileEx(dir.File("direct.txt").string(), "Version"));
  EXPECT_EQ(luatabletest::ReadBytes(out), luatabletest::ReadBytes(dir.File("direct.txt")));
  testsupport::ProcessResult reparsed = RunCommand(GameclientCommand() + " luatable parse --ex '" + out + "'");
  EXPECT_EQ(reparsed.out, parsed.out);
}

TEST(LuaTableCommand, ParseOfTooDeepATextFailsWithTheReason) {
  testsupport::TempDir dir;
  std::string lua = dir.File("deep.txt").string();
  // About a million open braces are far past the limit of 512. The parser must stop at the 513th,
  // character 512 counted from zero, and exit normally instead of exhausting the stack.
  luatabletest::WriteBytes(lua, std::string(1 << 20, '{'));
  testsupport::ProcessResult parsed = RunCommand(GameclientCommand() + " luatable parse '" + lua + "'");
  EXPECT_EQ(parsed.exit_code, 1);
  EXPECT_EQ(parsed.out, "");
  EXPECT_NE(parsed.err.find("nesting deeper than 512 levels at character 512"), std::string::npos)
      << parsed.err;
}
