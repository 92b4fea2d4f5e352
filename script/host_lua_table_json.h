// The JSON form of a HostLuaTable tree, used by tools and tests:
// {"values": [[key, value], ...], "tables": [[key, TREE], ...]}, pairs in stored order, absent = null.
#pragma once

#include <string>
#include <string_view>

#include "script/host_lua_table.h"

namespace Common::Utils::luatable {

// The tree as compact JSON. Texts are written byte for byte (JSON escapes aside).
std::string ToJson(const HostLuaTable& table);

// The tree that JSON text describes, with write totals counted; nullptr when the text is not JSON or
// not of that shape (every table an object with exactly the arrays "values" and "tables", every pair
// a two-element array with a text key, values texts or null, no key twice in one array). *error then
// says what and where ("$.tables[0][1].values[2]: ...").
HostLuaTable::Ptr FromJson(std::string_view json, std::string* error);

}  // namespace Common::Utils::luatable
