// The asynchronous readers and writers: results polled from the owner's thread while a worker runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "lua_table_test_files.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/host_lua_table_json.h"
#include "tests/support/temp_dir.h"

using Common::Utils::HostLuaTable;
using Common::Utils::ParseResult;
using Common::Utils::WriteResult;
using Common::Utils::luatable::ToJson;

namespace {

// A record set of a few megabytes: enough for the worker to be seen in progress.
std::string Records(int count) {
  std::string text = "return {\n";
  for (int i = 0; i < count; ++i) {
    // Each record holds three values (id, name, on), which the write test relies on: 20000 records
    // make 60000 values.
    text += "  [\"rec" + std::to_string(i) + "\"] = { id = " + std::to_string(i) +
            ", name = \"record number " + std::to_string(i) + "\", on = true, },\n";
  }
  return text + "}\n";
}

// Polls until done, checking that progress never goes back or beyond 1.
template <typename Result>
void PollToCompletion(const Result& result) {
  float last = 0;
  // The time limit turns a worker that never finishes into a test failure instead of a hang. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!result.IsDone()) {
    float progress = result.Progress();
    ASSERT_GE(progress, last);
    ASSERT_LE(progress, 1.0f);
    last = progress;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::yield();
  }
  EXPECT_EQ(result.Progress(), 1.0f);
}

}  // namespace

TEST(HostLuaTableAsync, ParseHandsOverItsTableAtOnceAndFinishes) {
  std::string text = Records(50000);
  std::shared_ptr<ParseResult> result = HostLuaTable::ParseFromStringExAsync(text);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->Obj());  // set before the worker fills it
  // Kept to check later that the worker fills this same table rather than putting another in its
  // place.
  HostLuaTable* table = result->Obj().get();
  PollToCompletion(*result);
  EXPECT_EQ(result->Current(), result->Total());
  EXPECT_EQ(result->Obj().get(), table);
  // The table is read only after polling has ended, since the worker is still changing it until
  // then. The synchronous reader gives the expected content.
  EXPECT_EQ(ToJson(*table), ToJson(*HostLuaTable::ParseFromStringEx(text)));
}

TEST(HostLuaTableAsync, EveryAsyncReaderFinishesAlsoOnAnEmptyText) {
  testsupport::TempDir dir;
  std::string path = dir.File("t.txt").string();
  luatabletest::WriteBytes(path, "return { a = 1, }");
  engine::ScopedLogCapture log;
  // Empty text and text without a table count as finished, not failed. The array keeps all five
  // results alive while they are polled one after another.
  std::shared_ptr<ParseResult> results[] = {
      HostLuaTable::ParseFromStringAsync(""),       HostLuaTable::ParseFromStringAsync("a = 1,"),
      HostLuaTable::ParseFromStringExAsync("none"), HostLuaTable::ParseFormFileAsync(path),
      HostLuaTable::ParseFormFileExAsync(path),
  };
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    PollToCompletion(*result);
    EXPECT_FALSE(result->Failed());
  }
  EXPECT_EQ(results[1]->Obj()->GetField("a"), "1");
  // The plain reader takes the outer braces as a nameless child table and files it under key "1",
  // while the Ex reader below makes them the root itself.
  EXPECT_EQ(results[3]->Obj()->Item("1")->GetField("a"), "1");
  EXPECT_EQ(results[4]->Obj()->GetField("a"), "1");
}

TEST(HostLuaTableAsync, TooDeepTextFinishesFailedWithAnEmptyTable) {
  testsupport::TempDir dir;
  std::string path = dir.File("deep.txt").string();
  // 1 << 20 is 1048576 opening braces, far deeper than the reader accepts. The same depth is tried
  // from a string with the plain reader and from a file with the Ex reader.
  luatabletest::WriteBytes(path, "return {" + std::string(1 << 20, '{') + "}");
  engine::ScopedLogCapture log;
  std::shared_ptr<ParseResult> results[] = {
      HostLuaTable::ParseFromStringAsync(std::string(1 << 20, '{')),
      HostLuaTable::ParseFormFileExAsync(path),
  };
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    PollToCompletion(*result);  // progress reaches 1, so waiters on it go on too
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->Current(), result->Total());
    // Nothing of the partly read tree may remain, so a caller that ignores Failed sees an empty
    // table.
    EXPECT_EQ(ToJson(*result->Obj()), R"({"values":[],"tables":[]})");
    result->Obj()->SetThread(std::thread());  // waits for the worker to end before the log capture goes
  }
  // One error for each of the two readers.
  EXPECT_EQ(log->Messages(engine::LogKind::Error).size(), 2u);
}

TEST(HostLuaTableAsync, WriteCountsValuesAndWritesWhatTheSyncWriterWrites) {
  testsupport::TempDir dir;
  HostLuaTable::Ptr tree = HostLuaTable::ParseFromStringEx(Records(20000));
  ASSERT_EQ(tree->TotalWrite(), 60000);
  std::shared_ptr<WriteResult> result = tree->WriteToFileExAsync(dir.File("async.txt").string(), "Records");
  // The total is known as soon as the call returns, so progress has a fixed end while the worker
  // runs.
  EXPECT_EQ(result->Total(), 60000);
  PollToCompletion(*result);
  EXPECT_FALSE(result->Failed());
  EXPECT_EQ(result->Current(), 60000);
  EXPECT_EQ(tree->CurrentWrite(), 60000);
  // Each table counts the values written beneath it: the root reaches 60000, while a single record
  // reaches its own 3.
  EXPECT_EQ(tree->Item("rec7")->CurrentWrite(), 3);

  ASSERT_TRUE(tree->WriteToFileEx(dir.File("sync.txt").string(), "Records"));
  // Compared byte for byte, and only after the asynchronous write has finished and its file is
  // complete.
  EXPECT_EQ(luatabletest::ReadBytes(dir.File("async.txt")), luatabletest::ReadBytes(dir.File("sync.txt")));
}

TEST(HostLuaTableAsync, FailedWriteStillFinishesAndSaysSo) {
  testsupport::TempDir dir;
  engine::ScopedLogCapture log;
  auto tree = std::make_shared<HostLuaTable>();
  tree->SetField("a", "1");
  // The directories in the path below do not exist in the new temporary folder, so the file cannot
  // be opened.
  std::shared_ptr<WriteResult> result = tree->WriteToFileAsync(dir.File("no/such/dir.txt").string());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits on IsDone alone and, unlike PollToCompletion, asks nothing of the progress of a failed
  // write.
  while (!result->IsDone()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::yield();
  }
  EXPECT_TRUE(result->Failed());
  tree->SetThread(std::thread());  // waits for the worker to end before the log capture goes
  EXPECT_EQ(log->Messages(engine::LogKind::Error).size(), 1u);
}

TEST(HostLuaTableAsync, WriteOfATableNotOwnedBySharedPtrIsRefused) {
  engine::ScopedLogCapture log;
  // A table on the stack has no shared_ptr that a worker could hold to keep it alive, so the write
  // is refused before one is needed.
  HostLuaTable table;
  std::shared_ptr<WriteResult> result = table.WriteToFileAsync("unused.txt");
  // No polling here: a refused write must come back already done and failed, or a caller waiting
  // on it would never go on.
  EXPECT_TRUE(result->IsDone());
  EXPECT_TRUE(result->Failed());
  EXPECT_EQ(log->Messages(engine::LogKind::Error).size(), 1u);
}
