// HostLuaTable parsing a record set against Lua 5.3 building the same table and RapidJSON reading the
// same data as JSON; writing a tree nested near the limit against the same records flat.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/lua_table_writer.h"

namespace {

using Common::Utils::HostLuaTable;

constexpr int kWriteRecords = 22000;  // about 8 MB of text laid out flat

// One record set in three spellings of the same data.
struct RecordSet {
  std::string table_text;  // Records = { ... } in the writer's layout (what version records look like)
  std::string lua_chunk;   // the same with "return" for Lua
  std::string json;        // the same data as JSON, indented alike
};

// Records of a version record / settings file: texts, numbers, flags and a short list, until the
// text reaches the wanted size.
RecordSet MakeRecords(std::size_t bytes) {
  auto root = std::make_shared<HostLuaTable>();
  rapidjson::StringBuffer json_buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> json(json_buffer);
  json.SetIndent(' ', 4);
  json.StartObject();
  std::size_t approx = 0;
  for (int i = 0; approx < bytes; ++i) {
    std::string n = std::to_string(i);
    auto record = std::make_shared<HostLuaTable>();
    const std::pair<std::string, std::string> texts[] = {
        {"name", "record_" + n},
        {"version", "1.0." + n},
        {"url", "https://cdn.example.com/content/" + n + "/catalog.json"},
        {"hash", "5d41402abc4b2a76b9719d911017c592"},
    };
    std::string key = "record_" + n;
    json.Key(key.c_str());
    json.StartObject();
    for (const auto& [k, v] : texts) {
      record->SetField(k, v);
      json.Key(k.c_str());
      json.String(v.c_str());
    }
    record->SetField("size", std::to_string(1024 * (i % 977)));
    json.Key("size");
    json.Int(1024 * (i % 977));
    record->SetField("enabled", i % 3 ? "true" : "false");
    json.Key("enabled");
    json.Bool(i % 3 != 0);
    auto list = std::make_shared<HostLuaTable>();
    json.Key("list");
    json.StartArray();
    for (int j = 1; j <= 3; ++j) {
      std::string item = "item_" + std::to_string(j);
      list->SetField(std::to_string(j), item);
      json.String(item.c_str());
    }
    json.EndArray();
    record->SetItem("list", list);
    json.EndObject();
    root->SetItem(key, record);
    approx += 330 + 6 * n.size();
  }
  json.EndObject();
  RecordSet set;
  set.table_text = *Common::Utils::luatable::Writer::WriteText(*root, std::string_view("Records"));
  set.lua_chunk = "return" + set.table_text.substr(set.table_text.find(" = {") + 2);
  set.json.assign(json_buffer.GetString(), json_buffer.GetSize());
  return set;
}

const RecordSet& Records(int megabytes) {
  static std::map<int, RecordSet> sets;
  auto it = sets.find(megabytes);
  if (it == sets.end()) it = sets.emplace(megabytes, MakeRecords(std::size_t(megabytes) << 20)).first;
  return it->second;
}

void ParseHostLuaTable(benchmark::State& state, int megabytes) {
  const std::string& text = Records(megabytes).table_text;
  for (auto _ : state) {
    HostLuaTable::Ptr table = HostLuaTable::ParseFromStringEx(text);
    benchmark::DoNotOptimize(table.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Lua compiles the chunk and runs it, so that the table is built: luaL_loadbuffer + lua_pcall.
void LoadWithLua(benchmark::State& state, int megabytes) {
  const std::string& chunk = Records(megabytes).lua_chunk;
  lua_State* lua = luaL_newstate();
  for (auto _ : state) {
    if (luaL_loadbuffer(lua, chunk.data(), chunk.size(), "records") != LUA_OK ||
        lua_pcall(lua, 0, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(lua, -1));
      break;
    }
    benchmark::DoNotOptimize(lua_topointer(lua, -1));
    lua_pop(lua, 1);
  }
  lua_close(lua);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}

void ParseRapidJson(benchmark::State& state, int megabytes) {
  const std::string& json = Records(megabytes).json;
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError()) {
      state.SkipWithError("JSON parse error");
      break;
    }
    benchmark::DoNotOptimize(&document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

// A tree of `records` records of ten values, each record one level below the one before until depth,
// then again from the root: the same records for every depth, only nested differently.
HostLuaTable::Ptr MakeWriteTree(int records, int depth) {
  auto root = std::make_shared<HostLuaTable>();
  HostLuaTable::Ptr at = root;
  int level = 0;
  for (int i = 0; i < records; ++i) {
    if (level == depth) {
      at = root;
      level = 0;
    }
    auto record = std::make_shared<HostLuaTable>();
    for (int k = 0; k < 10; ++k) record->SetField("field_" + std::to_string(k), "value_" + std::to_string(i));
    at->SetItem("record_" + std::to_string(i), record);
    at = record;
    ++level;
  }
  return root;
}

// Writes the tree as text. The time ratio of a deep tree to a flat one is the cost of the nesting on the
// same records, the deeper indentation's extra bytes included; the throughput is per byte of each text.
void WriteTree(benchmark::State& state, int depth) {
  static std::map<int, HostLuaTable::Ptr> trees;
  HostLuaTable::Ptr& tree = trees[depth];
  if (!tree) tree = MakeWriteTree(kWriteRecords, depth);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> text = Common::Utils::luatable::Writer::WriteText(*tree, std::string_view("T"));
    if (!text) {
      state.SkipWithError("tree refused");
      break;
    }
    bytes = text->size();
    benchmark::DoNotOptimize(text->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first implementation of each case is the subject, the others
  // its anchors (scripts/bench prints the ratios).
  const std::pair<const char*, void (*)(benchmark::State&, int)> implementations[] = {
      {"HostLuaTable", ParseHostLuaTable},
      {"LuaLoadAndRun", LoadWithLua},
      {"RapidJSON", ParseRapidJson},
  };
  for (const auto& [name, function] : implementations) {
    for (int megabytes : {1, 10}) {
      std::string label = std::string(name) + "/" + std::to_string(megabytes) + "MB";
      benchmark::RegisterBenchmark(label.c_str(), function, megabytes)->Unit(benchmark::kMillisecond);
    }
  }
  // Write: the same records nested HostLuaTable::MaxNesting - 12 deep, against the same records side by side.
  for (int depth : {HostLuaTable::MaxNesting - 12, 1}) {
    std::string label = std::string(depth > 1 ? "HostLuaTableDeep" : "HostLuaTableFlat") + "/Write22kRecords";
    benchmark::RegisterBenchmark(label.c_str(), WriteTree, depth)->Unit(benchmark::kMillisecond);
  }
  for (int megabytes : {1, 10}) {
    const RecordSet& set = Records(megabytes);
    std::fprintf(stderr, "%dMB case: table text %zu bytes, Lua chunk %zu bytes, JSON %zu bytes\n", megabytes,
                 set.table_text.size(), set.lua_chunk.size(), set.json.size());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
