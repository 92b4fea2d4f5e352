// Ordered text maps in scripts: reading pair sequences and name -> value tables, pushing pairs.
#include "storage/string_map_stack.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::lua::detail {

namespace {

using StringMap = Common::Utils::OrderedMap<std::string>;

// The string at t[i] of the table at idx.
std::string PairItem(lua_State* L, int idx, lua_Integer i, lua_Integer pair) {
  // The raw read ignores metamethods, and an absent item arrives as nil, which the type check
  // below rejects. `pair` serves only the error text.
  lua_rawgeti(L, idx, i);
  if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER) {
    throw ConversionError("{name, value} pair expected at index " + std::to_string(pair) + ", got " +
                          (i == 1 ? "a name " : "a value ") + TypeNameAt(L, -1));
  }
  std::string text = Stack<std::string>::Get(L, -1);
  lua_pop(L, 1);
  return text;
}

// The caller must have checked that `count` covers the whole table. Each pass leaves the stack at
// the height it found, and a throw midway is cleaned up by ReadStringMap.
void ReadPairs(lua_State* L, int idx, lua_Integer count, StringMap& map) {
  for (lua_Integer i = 1; i <= count; ++i) {
    lua_rawgeti(L, idx, i);
    if (lua_type(L, -1) != LUA_TTABLE) {
      throw ConversionError("{name, value} pair expected at index " + std::to_string(i) + ", got " + TypeNameAt(L, -1));
    }
    const int pair = lua_gettop(L);
    std::string name = PairItem(L, pair, 1, i);
    std::string value = PairItem(L, pair, 2, i);
    lua_pop(L, 1);
    map.Set(name, std::move(value));
  }
}

// Gathers all entries before touching the map, because lua_next visits keys in no fixed order.
// `idx` must be absolute, since the key pushed for the traversal would shift a relative one.
void ReadNamed(lua_State* L, int idx, StringMap& map) {
  std::vector<std::pair<std::string, std::string>> entries;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    // Names are tested before lua_tostring sees them: it would turn a number key into a string in
    // place and confuse lua_next.
    if (lua_type(L, -2) != LUA_TSTRING) throw ConversionError("string name expected, got " + TypeNameAt(L, -2));
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER) {
      throw ConversionError("string value expected for '" + std::string(lua_tostring(L, -2)) + "', got " +
                            TypeNameAt(L, -1));
    }
    lua_pushvalue(L, -1);  // converting a copy leaves the traversal alone
    // With the copy on top, the key sits at -3 and the original value at -2.
    entries.emplace_back(Stack<std::string>::Get(L, -3), Stack<std::string>::Get(L, -1));
    // Drops the copy and the value but leaves the key, which lua_next needs to find the following
    // entry.
    lua_pop(L, 2);
  }
  std::sort(entries.begin(), entries.end());
  for (auto& [name, value] : entries) map.Set(name, std::move(value));
}

// Counts keys of every type, unlike lua_rawlen. For {{"a", "1"}, x = "y"} this gives 2 against a
// length of 1, which exposes a mixed table.
size_t EntryCount(lua_State* L, int idx) {
  size_t count = 0;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    ++count;
    lua_pop(L, 1);
  }
  return count;
}

}  // namespace

StringMap ReadStringMap(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TTABLE) ThrowMismatch(L, idx, "table of {name, value} pairs");
  idx = lua_absindex(L, idx);
  // A conversion error can leave keys, values or pair tables pushed, so the height is noted here
  // and restored before rethrowing.
  const int top = lua_gettop(L);
  StringMap map;
  try {
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, idx));
    // An empty table also takes this path: the traversal ends at once and the map stays empty.
    if (count == 0) {
      ReadNamed(L, idx, map);
    } else if (EntryCount(L, idx) != static_cast<size_t>(count)) {
      throw ConversionError("a sequence of {name, value} pairs or a name -> value table expected, got a mixed table");
    } else {
      ReadPairs(L, idx, count, map);
    }
  } catch (...) {
    lua_settop(L, top);
    throw;
  }
  return map;
}

void PushStringMap(lua_State* L, const StringMap& map) {
  lua_createtable(L, static_cast<int>(map.size()), 0);
  lua_Integer i = 1;
  for (const auto& entry : map) {
    lua_createtable(L, 2, 0);
    lua_pushlstring(L, entry.key.data(), entry.key.size());
    lua_rawseti(L, -2, 1);
    lua_pushlstring(L, entry.value.data(), entry.value.size());
    lua_rawseti(L, -2, 2);
    // The finished pair is on top and the outer table just below it; storing the pair pops it, so
    // the result is again on top.
    lua_rawseti(L, -2, i++);
  }
}

}  // namespace engine::lua::detail
