// Ordered text maps (header tables, parameter maps) in scripts.
//
// Order matters for headers and parameter strings, and a Lua table's key order is unspecified, so
// the ordered form is a sequence of {name, value} pairs:
//   { {"User-Agent", "Ravo client"}, {"content-type", "application/x-www-form-urlencoded"} }
// Maps always reach scripts in that form. From scripts the pair sequence is read in its order (a name
// given twice keeps its first position and its last value); a plain name -> value table is also
// accepted where order does not matter to the caller, and is read in sorted name order. An empty
// table is the empty map. Values are strings (numbers are taken as strings).
#pragma once

#include <string>

#include "engine/lua/stack.h"
#include "storage/ordered_map.h"

namespace engine::lua {

namespace detail {
Common::Utils::OrderedMap<std::string> ReadStringMap(lua_State* L, int idx);
void PushStringMap(lua_State* L, const Common::Utils::OrderedMap<std::string>& map);
}  // namespace detail

template <>
struct Stack<Common::Utils::OrderedMap<std::string>> {
  static void Push(lua_State* L, const Common::Utils::OrderedMap<std::string>& map) { detail::PushStringMap(L, map); }
  static Common::Utils::OrderedMap<std::string> Get(lua_State* L, int idx) { return detail::ReadStringMap(L, idx); }
  static std::string Name(const Registry&) { return "{{string, string}}"; }
};

}  // namespace engine::lua
