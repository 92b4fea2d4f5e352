// The Lua-table scanner: one left-to-right pass over cleaned text that builds the HostLuaTable tree.
#pragma once

#include <string_view>

#include "script/lua_table/host_lua_table.h"

namespace Common::Utils::luatable {

class Scanner {
 public:
  // Parses cleaned text (see HostLuaTable for the grammar) into table, which should be empty. Sets the
  // table's parse total to the text's length, and each child's parse total and count to the length of
  // its inside; raises write totals by the values stored. The consumed count goes to the table's
  // CurrentPares, its parse receiver and on_count at least every 64 KiB and at the end. Child tables
  // are linked to their parents' write totals. Uses no recursion.
  // A "{" that would open a table more than HostLuaTable::MaxNesting below the root stops the parse
  // there: table stays empty, the count reported last is that position, one error line names it
  // (counted from text_offset, where cleaned starts in the text the caller cleaned) and the answer is
  // false. Otherwise the answer is true.
  static bool Parse(HostLuaTable& table, std::string_view cleaned,
                    const HostLuaTable::ParseCountCallback& on_count = {}, std::size_t text_offset = 0);

 private:
  struct Frame;  // one open table
  // Stores the entries a frame collected in its table; parsed is the length of its inside.
  static void Store(Frame& frame, std::int64_t parsed);
};

}  // namespace Common::Utils::luatable
