// libFuzzer target: the Lua-table readers on any bytes, and what they read written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/lua_table_cleanup.h"
#include "script/lua_table/lua_table_value_kind.h"
#include "script/lua_table/lua_table_writer.h"

namespace {

using Common::Utils::HostLuaTable;
namespace luatable = Common::Utils::luatable;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Whether a key or value text comes back unchanged after writing and reading: no syntax or quote
// characters, no comment start, stable under the clean-up, and integers in their canonical form.
bool SurvivesWriting(std::string_view text) {
  if (text.find_first_of("\"',={}[]") != std::string_view::npos) return false;
  if (text.find("--") != std::string_view::npos) return false;
  if (luatable::CleanText(text) != text) return false;
  std::optional<std::int64_t> number = luatable::ParseInteger(text);
  return !number || std::to_string(*number) == text;
}

struct TreeFacts {
  std::int64_t values = 0;
  int depth = 0;
  bool writable = true;
};

TreeFacts Inspect(const HostLuaTable& root) {
  TreeFacts facts;
  std::vector<std::pair<const HostLuaTable*, int>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [table, depth] = pending.back();
    pending.pop_back();
    if (depth > facts.depth) facts.depth = depth;
    // A parsed tree keeps its write totals right: every subtree counts its own values.
    std::int64_t below = 0;
    for (const auto& entry : table->Value()) {
      ++below;
      facts.writable =
          facts.writable && SurvivesWriting(entry.key) && entry.value && SurvivesWriting(*entry.value);
    }
    facts.values += below;
    for (const auto& entry : table->Table()) {
      facts.writable = facts.writable && !entry.key.empty() && SurvivesWriting(entry.key);
      pending.emplace_back(entry.value.get(), depth + 1);
    }
  }
  return facts;
}

// WriteToFile turns top-level integer keys into "Unknow_" and the number; false when that collides.
bool TopLevelNamesAreDistinct(const HostLuaTable& root) {
  for (const auto& entry : root.Table()) {
    if (auto number = luatable::ParseInteger(entry.key)) {
      if (root.Table().Contains("Unknow_" + std::to_string(*number))) return false;
    }
  }
  return true;
}

// Whether two trees hold the same keys and values in the same order; with rename_top, a's top-level
// integer keys are compared as "Unknow_" and the number.
bool SameTree(const HostLuaTable& a, const HostLuaTable& b, bool rename_top) {
  std::vector<std::pair<const HostLuaTable*, const HostLuaTable*>> pending{{&a, &b}};
  bool top = true;
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (!(x->Value() == y->Value()) || x->Table().size() != y->Table().size()) return false;
    for (std::size_t i = 0; i < x->Table().size(); ++i) {
      const auto& ex = x->Table().At(i);
      const auto& ey = y->Table().At(i);
      std::string key = ex.key;
      if (top && rename_top) {
        if (auto number = luatable::ParseInteger(ex.key)) key = "Unknow_" + std::to_string(*number);
      }
      if (key != ey.key) return false;
      pending.emplace_back(ex.value.get(), ey.value.get());
    }
    top = false;
  }
  return true;
}

void CheckTree(HostLuaTable& table) {
  TreeFacts facts = Inspect(table);
  Check(static_cast<std::int64_t>(table.TotalWrite()) == facts.values);

  if (!facts.writable || facts.depth > 32) return;
  std::string ex = *luatable::Writer::WriteText(table, std::string_view("Cfg"));
  Check(SameTree(table, *HostLuaTable::ParseFromStringEx(ex), false));
  if (!TopLevelNamesAreDistinct(table)) return;
  std::string plain = *luatable::Writer::WriteText(table, std::nullopt);
  Check(SameTree(table, *HostLuaTable::ParseFromString(plain), true));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  HostLuaTable::Ptr plain = HostLuaTable::ParseFromString(text);
  CheckTree(*plain);
  HostLuaTable::Ptr ex = HostLuaTable::ParseFromStringEx(text);
  CheckTree(*ex);
  return 0;
}
