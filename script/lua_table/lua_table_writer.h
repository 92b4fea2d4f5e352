// The Lua-table writer: lays a HostLuaTable tree out as text, into memory or into a file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/lua_table/host_lua_table.h"

namespace Common::Utils::luatable {

class Writer {
 public:
  // Receives the number of plain values written so far, after each one.
  using ValueCallback = std::function<void(std::int64_t written)>;

  // The layout of WriteToFile (no name) or of WriteToFileEx (name given). Four spaces per level;
  // each table's plain values first, then its children. Sets CurrentWrite of every table written:
  // a value adds 1 to its table and to every ancestor up to root. Time is linear in the text's
  // length. Nothing (and no text) when root nests deeper than HostLuaTable::MaxNesting.
  static std::optional<std::string> WriteText(HostLuaTable& root, std::optional<std::string_view> name);

  // Writes the same text to path as UTF-8 with a byte-order mark, replacing earlier content. A file
  // that cannot be opened, written or closed gives one error line and false; so does a tree nested
  // deeper than HostLuaTable::MaxNesting, before the file is touched.
  static bool WriteFile(HostLuaTable& root, const std::string& path, std::optional<std::string_view> name,
                        const ValueCallback& on_value = {});

  // Whether a table lies more than HostLuaTable::MaxNesting levels below root. Stops at the first one.
  static bool NestsTooDeep(const HostLuaTable& root);

 private:
  class Walk;
};

}  // namespace Common::Utils::luatable
