// The JSON form of a HostLuaTable tree, used by tools and tests:
// {"values": [[key, value], ...], "tables": [[key, TREE], ...]}, pairs in stored order, absent = null.
// A key or value is a JSON string when its bytes are well-formed UTF-8; otherwise it is an array of
// pieces, in order: each run of well-formed text as a string and each other byte as its number
// ("caf\xE9" is ["caf", 233]). So the JSON is always valid, and texts of valid UTF-8 look as before.
#pragma once

#include <string>
#include <string_view>

#include "script/lua_table/host_lua_table.h"

namespace Common::Utils::luatable {

// The tree as compact JSON. Well-formed texts are written byte for byte (JSON escapes aside).
std::string ToJson(const HostLuaTable& table);

// The tree that JSON text describes, with write totals counted; nullptr when the text is not JSON or
// not of that shape (every table an object with exactly the arrays "values" and "tables", every pair
// a two-element array with a text key, values texts or null, a text a string or an array of strings
// and numbers 0 to 255, no key twice in one array). *error then says what and where
// ("$.tables[0][1].values[2]: ...").
HostLuaTable::Ptr FromJson(std::string_view json, std::string* error);

}  // namespace Common::Utils::luatable
