// Conversion between HostLuaTable trees and their JSON form, without recursion in either direction.
#include "script/lua_table/host_lua_table_json.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <vector>

#include "engine/core/json_parse.h"
#include "script/lua_table/lua_table_utf8.h"

namespace Common::Utils::luatable {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void PutString(JsonWriter& out, std::string_view text) {
  out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// A key or value: a string when it is well-formed UTF-8; otherwise, so that the JSON stays valid and
// reads back to the same bytes, an array of its pieces: runs of well-formed text as strings and every
// other byte as its number.
void PutText(JsonWriter& out, std::string_view text) {
  std::size_t valid = WellFormedUtf8Prefix(text);
  if (valid == text.size()) {
    PutString(out, text);
    return;
  }
  out.StartArray();
  for (;;) {
    if (valid > 0) PutString(out, text.substr(0, valid));
    if (valid == text.size()) break;
    out.Uint(static_cast<unsigned char>(text[valid]));
    text.remove_prefix(valid + 1);
    valid = WellFormedUtf8Prefix(text);
  }
  out.EndArray();
}

// Writes {"values": [...], "tables": [ and leaves the tables array open.
void OpenTable(JsonWriter& out, const HostLuaTable& table) {
  out.StartObject();
  out.Key("values");
  out.StartArray();
  for (const auto& entry : table.Value()) {
    out.StartArray();
    PutText(out, entry.key);
    if (entry.value) {
      PutText(out, *entry.value);
    } else {
      out.Null();
    }
    out.EndArray();
  }
  out.EndArray();
  out.Key("tables");
  out.StartArray();
}

// One table of the JSON text waiting to be read, and where it sits (for error messages).
struct Pending {
  const rapidjson::Value* json;
  HostLuaTable* table;
  std::size_t parent;  // index in the list of pending tables; npos for the root
  std::size_t index;   // position in the parent's "tables" array
  std::int64_t write_total;
};

std::string PathOf(const std::vector<Pending>& nodes, std::size_t k) {
  std::vector<std::size_t> chain;
  for (std::size_t at = k; at != std::string::npos; at = nodes[at].parent) chain.push_back(at);
  std::string path = "$";
  for (auto it = chain.rbegin() + 1; it < chain.rend(); ++it) {
    path += ".tables[" + std::to_string(nodes[*it].index) + "][1]";
  }
  return path;
}

std::string_view TextOf(const rapidjson::Value& value) {
  return std::string_view(value.GetString(), value.GetStringLength());
}

// A key or value as PutText writes it (a string, or an array of strings and byte numbers); nothing
// when the JSON is neither.
std::optional<std::string> TextFrom(const rapidjson::Value& value) {
  if (value.IsString()) return std::string(TextOf(value));
  if (!value.IsArray()) return std::nullopt;
  std::string text;
  for (const rapidjson::Value& piece : value.GetArray()) {
    if (piece.IsString()) {
      text += TextOf(piece);
    } else if (piece.IsUint() && piece.GetUint() <= 0xFF) {
      text += static_cast<char>(piece.GetUint());
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace

std::string ToJson(const HostLuaTable& root) {
  rapidjson::StringBuffer buffer;
  JsonWriter out(buffer);
  struct Frame {
    const HostLuaTable* table;
    std::size_t next_child;
  };
  std::vector<Frame> stack;
  OpenTable(out, root);
  stack.push_back(Frame{&root, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const HostLuaTable::TableMap& children = frame.table->Table();
    if (frame.next_child == children.size()) {
      stack.pop_back();
      out.EndArray();
      out.EndObject();
      if (!stack.empty()) out.EndArray();  // the [key, TREE] pair
      continue;
    }
    const auto& entry = children.At(frame.next_child++);
    if (!entry.value) continue;
    out.StartArray();
    PutText(out, entry.key);
    OpenTable(out, *entry.value);
    stack.push_back(Frame{entry.value.get(), 0});
  }
  return std::string(buffer.GetString(), buffer.GetSize());
}

HostLuaTable::Ptr FromJson(std::string_view json, std::string* error) {
  rapidjson::Document document;
  engine::JsonParseError bad;
  // Each table spends three levels (its [key, TREE] pair, the table, its "tables" list), and the
  // deepest table's values three more; the walk below keeps its own stack, so that depth is safe.
  constexpr int kMaxTreeJsonDepth = 3 * (HostLuaTable::MaxNesting + 2);
  if (!engine::ParseJson(json, document, &bad, kMaxTreeJsonDepth)) {
    *error = "not JSON at offset " + std::to_string(bad.offset) + ": " + bad.reason;
    return nullptr;
  }
  auto root = std::make_shared<HostLuaTable>();
  std::vector<Pending> nodes;
  nodes.push_back(Pending{&document, root.get(), std::string::npos, 0, 0});
  auto fail = [&](std::size_t k, const std::string& where, const std::string& what) -> HostLuaTable::Ptr {
    *error = PathOf(nodes, k) + where + ": " + what;
    return nullptr;
  };
  // Breadth first: every table is filled once, in the order of its arrays.
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const rapidjson::Value& value = *nodes[k].json;
    HostLuaTable& table = *nodes[k].table;
    if (!value.IsObject()) return fail(k, "", "a table must be an object");
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      std::string_view name = TextOf(member->name);
      if (name != "values" && name != "tables")
        return fail(k, "", "unknown member \"" + std::string(name) + "\"");
    }
    auto values = value.FindMember("values");
    auto tables = value.FindMember("tables");
    if (values == value.MemberEnd() || !values->value.IsArray())
      return fail(k, ".values", "an array is needed");
    if (tables == value.MemberEnd() || !tables->value.IsArray())
      return fail(k, ".tables", "an array is needed");
    const auto& value_pairs = values->value.GetArray();
    for (rapidjson::SizeType i = 0; i < value_pairs.Size(); ++i) {
      const rapidjson::Value& pair = value_pairs[i];
      std::string where = ".values[" + std::to_string(i) + "]";
      std::optional<std::string> key;
      std::optional<std::string> text;
      if (pair.IsArray() && pair.Size() == 2) {
        key = TextFrom(pair[0]);
        text = TextFrom(pair[1]);
      }
      if (!key || !(text || pair[1].IsNull())) {
        return fail(k, where, "a value pair must be [text, text or null]");
      }
      if (!table.Value().TryAdd(*key, std::move(text))) return fail(k, where, "duplicate key");
      ++nodes[k].write_total;
    }
    const auto& table_pairs = tables->value.GetArray();
    for (rapidjson::SizeType i = 0; i < table_pairs.Size(); ++i) {
      const rapidjson::Value& pair = table_pairs[i];
      std::string where = ".tables[" + std::to_string(i) + "]";
      std::optional<std::string> key;
      if (pair.IsArray() && pair.Size() == 2) key = TextFrom(pair[0]);
      if (!key) return fail(k, where, "a table pair must be [text, table]");
      if (table.Table().Contains(*key)) return fail(k, where, "duplicate key");
      auto child = std::make_shared<HostLuaTable>();
      HostLuaTable* child_table = child.get();
      table.SetItem(*key, std::move(child));
      nodes.push_back(Pending{&pair[1], child_table, k, i, 0});
    }
  }
  // Children come after their parents in the list: summing backwards gives every subtree's total.
  for (std::size_t k = nodes.size(); k-- > 0;) {
    nodes[k].table->SetTotalWrite(static_cast<float>(nodes[k].write_total));
    if (k > 0) nodes[nodes[k].parent].write_total += nodes[k].write_total;
  }
  return root;
}

}  // namespace Common::Utils::luatable
