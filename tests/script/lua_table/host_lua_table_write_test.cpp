// Writing Lua-table text: the byte-exact layout, round trips through the readers, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "lua_table_test_files.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/host_lua_table_json.h"
#include "script/lua_table/lua_table_writer.h"
#include "tests/support/temp_dir.h"

using Common::Utils::HostLuaTable;
using Common::Utils::WriteResult;
using Common::Utils::luatable::ToJson;
using Common::Utils::luatable::Writer;
using luatabletest::kBom;
using luatabletest::ReadBytes;

namespace {

// n = 42 and a child list holding v under key 1.
HostLuaTable::Ptr CfgTree() {
  auto root = std::make_shared<HostLuaTable>();
  root->SetField("n", "42");
  auto list = std::make_shared<HostLuaTable>();
  // Keys are texts in the tree. This one reads as an integer, so the writer prints it as [1],
  // while "n" gets the quoted form.
  list->SetField("1", "v");
  root->SetItem("list", list);
  return root;
}

// Gives each test a folder of its own through dir_, so the tests can use the same short file names
// without meeting each other's files.
class HostLuaTableWrite : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return dir_.File(name).string(); }
  // Writes `tree` with both writers and reads each back with its reader: the Ex form, and the plain
  // form (nullptr when it did not read).
  HostLuaTable::Ptr RoundTrip(const HostLuaTable::Ptr& tree) {
    EXPECT_TRUE(tree->WriteToFileEx(File("ex.txt"), "Tree"));
    HostLuaTable::Ptr ex = HostLuaTable::ParseFromFileEx(File("ex.txt"));
    EXPECT_TRUE(ex);
    // The checks here are EXPECT because ASSERT needs a function returning void, so a null result
    // has to be kept from the comparison by hand.
    if (ex) {
      EXPECT_EQ(ToJson(*ex), ToJson(*tree));
    }
    EXPECT_TRUE(tree->WriteToFile(File("plain.txt")));
    // The plain tree is left for the caller to compare, since integer keys of top-level children
    // do not come back unchanged in this form.
    return HostLuaTable::ParseFromFile(File("plain.txt"));
  }
  testsupport::TempDir dir_;
};

}  // namespace

TEST_F(HostLuaTableWrite, WriteToFileExGivesTheNamedLayout) {
  ASSERT_TRUE(CfgTree()->WriteToFileEx(File("cfg.txt"), "Cfg"));
  // The named form wraps the tree in one outer table: four spaces of indent for each level, values
  // before children, a comma after a child's closing brace but none after the outermost one.
  EXPECT_EQ(ReadBytes(File("cfg.txt")), std::string(kBom) +
                                            "Cfg = {\n"
                                            "    [\"n\"] = 42,\n"
                                            "    [\"list\"] = {\n"
                                            "        [1] = \"v\",\n"
                                            "    },\n"
                                            "}\n");
}

TEST_F(HostLuaTableWrite, WriteToFileGivesTopLevelBlocks) {
  HostLuaTable::Ptr tree = CfgTree();
  auto three = std::make_shared<HostLuaTable>();
  three->SetField("x", "1");
  auto inner = std::make_shared<HostLuaTable>();
  // Below the top level a key that reads as an integer is written as that integer, so "03" comes
  // out as [3]. The table is empty, which still gives an opening and a closing line.
  three->SetItem("03", inner);
  tree->SetItem("3", three);
  ASSERT_TRUE(tree->WriteToFile(File("top.txt")));
  // Without an outer table the top-level values are not indented, and each top-level child becomes
  // a block of its own with no comma after it. Such a block needs a name, so the key "3" is
  // written as Unknow_3.
  EXPECT_EQ(ReadBytes(File("top.txt")), std::string(kBom) +
                                            "[\"n\"] = 42,\n"
                                            "list = {\n"
                                            "    [1] = \"v\",\n"
                                            "}\n"
                                            "Unknow_3 = {\n"
                                            "    [\"x\"] = 1,\n"
                                            "    [3] = {\n"
                                            "    },\n"
                                            "}\n");
}

TEST(HostLuaTableWriteLine, ChoosesTheFormByTheKindsOfKeyAndValue) {
  struct Case {
    std::string key;
    std::optional<std::string> value;
    std::string line;
  };
  // Keys and values that read as 64-bit integers are written as the number itself, so "007" gives
  // 7 and "+3" gives 3. The border is exact: 9223372036854775808 is one above the largest such
  // integer and stays quoted, while its negative is the smallest one and is written bare. Booleans
  // keep their spelling, 1.5 stays a text, and a null value is written like an empty one, so the
  // two cannot be told apart afterwards.
  const Case cases[] = {
      {"007", "007", "[7] = 7,\n"},
      {" -5 ", "+3", "[-5] = 3,\n"},
      {"1", "false", "[1] = false,\n"},
      {"1", "v", "[1] = \"v\",\n"},
      {"k", "12", "[\"k\"] = 12,\n"},
      {"k", "True", "[\"k\"] = True,\n"},
      {"k", "1.5", "[\"k\"] = \"1.5\",\n"},
      {"k", "9223372036854775808", "[\"k\"] = \"9223372036854775808\",\n"},
      {"k", "-9223372036854775808", "[\"k\"] = -9223372036854775808,\n"},
      {"k", std::nullopt, "[\"k\"] = \"\",\n"},
      {"", "a\"b", "[\"\"] = \"a\"b\",\n"},
  };
  for (const Case& c : cases) {
    HostLuaTable table;
    table.SetField(c.key, c.value);
    // With no name WriteText gives the plain form. It adds no byte order mark, so the single line
    // is the whole result.
    EXPECT_EQ(Writer::WriteText(table, std::nullopt), c.line) << c.key;
  }
}

TEST_F(HostLuaTableWrite, RoundTripsThroughTheMatchingReader) {
  // The quoted texts hold no spaces because the readers would remove them. The keyless 'b' is
  // already dropped on this first read, as 'a' has taken the empty key, so the round trip is
  // measured against the tree and not against this text.
  const char* text =
      "return { name = \"game\", [2] = \"two\", flag = true, gate = { isDebug = false, list = { 'a', 'b', },"
      " [5] = { x = 1, }, }, [7] = { y = 2, }, }";
  HostLuaTable::Ptr tree = HostLuaTable::ParseFromStringEx(text);
  HostLuaTable::Ptr plain = RoundTrip(tree);
  ASSERT_TRUE(plain);
  // Only the top-level integer key changes: it comes back as Unknow_7.
  std::string expected = ToJson(*tree);
  // The search text runs on to the key "y" so that it finds the right child, and the 4 characters
  // replaced are the bracket and the quoted 7. The integer key 5 inside gate needs no change, as
  // nested keys keep their number.
  expected.replace(expected.find("[\"7\",{\"values\":[[\"y\""), 4, "[\"Unknow_7\"");
  EXPECT_EQ(ToJson(*plain), expected);
}

TEST_F(HostLuaTableWrite, ReplacesEarlierContent) {
  // Longer than the new text, so a write that did not cut the file would leave some x at the end.
  // The tree itself writes no x.
  luatabletest::WriteBytes(File("old.txt"), std::string(4096, 'x'));
  ASSERT_TRUE(CfgTree()->WriteToFile(File("old.txt")));
  EXPECT_EQ(ReadBytes(File("old.txt")).find('x'), std::string::npos);
}

TEST_F(HostLuaTableWrite, UnwritablePathGivesOneErrorLineAndFalse) {
  engine::ScopedLogCapture log;
  // The parent folders do not exist, and the writer does not create them.
  EXPECT_FALSE(CfgTree()->WriteToFile(File("missing/dir/out.txt")));
  EXPECT_FALSE(CfgTree()->WriteToFileEx(dir_.path().string(), "Cfg"));  // a folder
  std::vector<std::string> errors = log->Messages(engine::LogKind::Error);
  // Must be an ASSERT, as the next line reads errors[0].
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("missing/dir/out.txt"), std::string::npos) << errors[0];
}

TEST_F(HostLuaTableWrite, FileReadersSkipTheByteOrderMarkAndLogTheExText) {
  luatabletest::WriteBytes(File("bom.txt"), std::string(kBom) + "return { a = 1, }");
  engine::ScopedLogCapture log;
  HostLuaTable::Ptr table = HostLuaTable::ParseFromFileEx(File("bom.txt"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetField("a"), "1");
  // The 17 is the length of the text without the three bytes of the mark. The spaces are still
  // there, so the line shows the text as it was before the clean-up.
  EXPECT_EQ(log->Messages(engine::LogKind::Log),
            std::vector<std::string>{File("bom.txt") + " ReadAllText-->[17][return { a = 1, }]"});

  luatabletest::WriteBytes(File("plain.txt"), std::string(kBom) + "a = 1,");
  EXPECT_EQ(HostLuaTable::ParseFromFile(File("plain.txt"))->GetField("a"), "1");
}

TEST_F(HostLuaTableWrite, MissingPathGivesNothingAndLogsNothing) {
  engine::ScopedLogCapture log;
  EXPECT_FALSE(HostLuaTable::ParseFromFile(File("none.txt")));
  EXPECT_FALSE(HostLuaTable::ParseFromFileEx(File("none.txt")));
  // The async readers report a missing path at once by returning null, so a caller has to check
  // the pointer before waiting on it.
  EXPECT_FALSE(HostLuaTable::ParseFormFileAsync(File("none.txt")));
  EXPECT_FALSE(HostLuaTable::ParseFormFileExAsync(File("none.txt")));
  EXPECT_TRUE(log->lines.empty());
}

namespace {

// A tree depth levels deep: depth tables one in another under key "c", every one holding width values
// ("k0" = "v", ...), and every one but the innermost, before "c", width empty children ("e0", ...).
HostLuaTable::Ptr WideAndDeep(int depth, int width) {
  auto root = std::make_shared<HostLuaTable>();
  HostLuaTable::Ptr at = root;
  // The loop has no condition of its own; it ends at the break, which sits between values and
  // children so that the innermost table gets values alone. The chain therefore has depth + 1
  // tables, the root included.
  for (int level = 0;; ++level) {
    for (int k = 0; k < width; ++k) at->SetField("k" + std::to_string(k), "v");
    if (level == depth) break;
    for (int k = 0; k < width; ++k) at->SetItem("e" + std::to_string(k), std::make_shared<HostLuaTable>());
    auto child = std::make_shared<HostLuaTable>();
    at->SetItem("c", child);
    at = child;
  }
  return root;
}

// The byte count of WideAndDeep(depth, width) written by WriteToFileEx with a one-letter name.
std::size_t WideAndDeepFileSize(int depth, int width) {
  // Adds up the layout by hand, without the writer, so the two can check each other. For depth 0
  // and width 1 it gives 3 bytes for the mark, 8 for the outer lines, 4 of indent and 14 for the
  // value line, 29 in all.
  std::size_t size = std::string(kBom).size() + std::string("T = {\n}\n").size();
  for (int level = 0; level <= depth; ++level) {
    // The named form puts the root's own entries one level in, hence the + 1.
    std::size_t indent = 4 * (level + 1);
    for (int k = 0; k < width; ++k) size += indent + ("[\"k" + std::to_string(k) + "\"] = \"v\",\n").size();
    if (level == depth) break;
    for (int k = 0; k < width; ++k) {
      // An empty child takes two lines at the same indent, one to open and one to close.
      size += indent + ("[\"e" + std::to_string(k) + "\"] = {\n").size() + indent + std::string("},\n").size();
    }
    size += indent + std::string("[\"c\"] = {\n").size() + indent + std::string("},\n").size();
  }
  return size;
}

}  // namespace

TEST_F(HostLuaTableWrite, TreeAtTheNestingLimitRoundTrips) {
  // The innermost table lies 512 levels below the root, the deepest the writer accepts.
  HostLuaTable::Ptr tree = WideAndDeep(HostLuaTable::MaxNesting, 1);
  HostLuaTable::Ptr plain = RoundTrip(tree);
  ASSERT_TRUE(plain);
  // The trees can be compared directly because no top-level child has an integer key to be
  // renamed.
  EXPECT_EQ(ToJson(*plain), ToJson(*tree));
}

TEST_F(HostLuaTableWrite, TreeDeeperThanTheLimitIsRefusedAndTheFileKept) {
  // One level more than the writer accepts. The depth matches the readers' limit, so a tree that
  // can be written can also be read back.
  HostLuaTable::Ptr tree = WideAndDeep(HostLuaTable::MaxNesting + 1, 1);
  EXPECT_FALSE(Writer::WriteText(*tree, std::nullopt));
  luatabletest::WriteBytes(File("old.txt"), "old");
  engine::ScopedLogCapture log;
  EXPECT_FALSE(tree->WriteToFile(File("old.txt")));
  EXPECT_FALSE(tree->WriteToFileEx(File("old.txt"), "Tree"));
  std::shared_ptr<WriteResult> async = tree->WriteToFileAsync(File("old.txt"));
  tree->SetThread(std::thread());  // waits for the worker
  // A refused write still counts as done, so IsDone alone does not say that the file was written;
  // Failed has to be asked too.
  EXPECT_TRUE(async->IsDone());
  EXPECT_TRUE(async->Failed());
  // The refusal comes before the old content is touched, so three failed writes leave the file as
  // it was.
  EXPECT_EQ(ReadBytes(File("old.txt")), "old");
  std::vector<std::string> errors = log->Messages(engine::LogKind::Error);
  // One line for each of the three file writes, the async one included.
  ASSERT_EQ(errors.size(), 3u);
  for (const std::string& error : errors) {
    EXPECT_EQ(error, "HostLuaTable write failed! path = " + File("old.txt") +
                         " with err = nesting deeper than 512 levels");
  }
}

TEST_F(HostLuaTableWrite, WideAndDeepAsyncWriteGivesExactlyTheLayoutsBytes) {
  const int depth = 500;
  const int width = 8;
  HostLuaTable::Ptr tree = WideAndDeep(depth, width);
  std::shared_ptr<WriteResult> result = tree->WriteToFileExAsync(File("deep.txt"), "T");
  // This must come before the checks: until the worker has ended, the file and the counts may
  // still be changing.
  tree->SetThread(std::thread());  // waits for the worker
  ASSERT_TRUE(result->IsDone());
  EXPECT_FALSE(result->Failed());
  EXPECT_EQ(std::filesystem::file_size(File("deep.txt")), WideAndDeepFileSize(depth, width));
  // Every table's count is the number of values in its subtree.
  EXPECT_EQ(result->Current(), (depth + 1) * width);
  EXPECT_EQ(tree->CurrentWrite(), (depth + 1) * width);
  // Two steps down, 499 of the 501 tables in the chain remain, with 8 values in each: 3992 against
  // 4008 for the root. The empty children add nothing.
  EXPECT_EQ(tree->Item("c")->Item("c")->CurrentWrite(), (depth - 1) * width);
}
