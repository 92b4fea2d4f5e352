// The script module "rapidjson": encode Lua values as JSON text and decode JSON text into Lua values.
#include "engine/lua/rapidjson_module.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/detail/guard.h"

namespace engine::lua {

namespace {

// Converts in both directions by recursion over nested values. EncodeFunction walks a Lua value
// and feeds a RapidJSON writer; DecodeFunction parses the text into a document, which Push
// rebuilds as Lua values. Both run inside detail::Guarded and report failure by throwing. They
// share the array metatable that OpenRapidJson stores in the registry: decoding attaches it to
// empty arrays and encoding looks for it, so an empty array survives a round trip.
constexpr int kMaxEncodeDepth = 128;
// Scalars count as a level here: 512 nested arrays decode when the innermost is empty, but a
// number inside it sits at depth 512 and is refused. Push repeats the limit as text in its
// message, so change both together.
constexpr int kMaxDecodeDepth = 512;
// Only the address serves as the key; the value is not read.
const char kArrayMarkerKey = 0;  // registry key of rapidjson.array

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error("rapidjson.encode: " + message); }

// Compares metatables by identity, so a different table with the same contents does not count as
// the marker.
bool IsArrayMarked(lua_State* L, int idx) {
  if (!lua_getmetatable(L, idx)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kArrayMarkerKey);
  const bool marked = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return marked;
}

// Number of entries when the keys are exactly 1..n, else -1 (0 for an empty table).
lua_Integer SequenceLength(lua_State* L, int idx) {
  // The keys are distinct, so positive integers whose maximum equals their count must be 1..n in
  // whatever order lua_next gives them. Keys 1, 2, 4 give count 3 and max 4, hence -1. idx must be
  // absolute, because the walk pushes above the table.
  lua_Integer count = 0;
  lua_Integer max = 0;
  bool sequence = true;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    lua_pop(L, 1);
    ++count;
    if (sequence && lua_isinteger(L, -1) && lua_tointeger(L, -1) >= 1) {
      max = std::max(max, static_cast<lua_Integer>(lua_tointeger(L, -1)));
    } else {
      sequence = false;
    }
  }
  return sequence && max == count ? count : -1;
}

std::string KeyText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    return std::string(text, size);
  }
  if (lua_type(L, idx) == LUA_TNUMBER) {
    // lua_tostring converts a number in place, and the caller's key is still needed by lua_next,
    // so a copy is converted instead.
    lua_pushvalue(L, idx);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  Fail(std::string("cannot encode a table key of type ") + luaL_typename(L, idx));
}

void Encode(lua_State* L, int idx, Writer& writer, int depth);

void EncodeTable(lua_State* L, int idx, Writer& writer, int depth) {
  // Depth starts at 0 and only tables are checked, so 128 nested tables pass and the 129th fails.
  // This is also what ends the walk of a table that contains itself.
  if (depth >= kMaxEncodeDepth) Fail("nesting deeper than " + std::to_string(kMaxEncodeDepth) + " (a cycle?)");
  // Space is reserved again at each level, since the enclosing tables still hold their slots
  // during the recursion.
  if (!lua_checkstack(L, 6)) Fail("Lua stack overflow");
  const lua_Integer length = SequenceLength(L, idx);
  // The marker matters only for an empty table: a marked table with a key such as "a" still
  // becomes an object.
  if (length > 0 || (length == 0 && IsArrayMarked(L, idx))) {
    writer.StartArray();
    for (lua_Integer i = 1; i <= length; ++i) {
      lua_rawgeti(L, idx, i);
      Encode(L, lua_gettop(L), writer, depth + 1);
      lua_pop(L, 1);
    }
    writer.EndArray();
    return;
  }
  // Objects: keys in sorted order, so equal tables give equal text.
  std::vector<std::pair<std::string, int>> keys;  // key text, position of the key in the key list
  // Holds the original keys, because the text cannot always find the value again: the number key
  // 1.5 has the text "1.5", which is a different key in Lua.
  lua_newtable(L);  // the keys, by position
  const int list = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    lua_pop(L, 1);
    keys.emplace_back(KeyText(L, -1), static_cast<int>(keys.size()) + 1);
    // lua_rawseti pops what it stores, so a copy goes into the list and the key stays on top for
    // lua_next.
    lua_pushvalue(L, -1);
    lua_rawseti(L, list, keys.back().second);
  }
  // Orders by the bytes of the text, not by number: keys 9 and 10 are written as "10", then "9".
  std::sort(keys.begin(), keys.end());
  writer.StartObject();
  for (const auto& [text, position] : keys) {
    writer.Key(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    lua_rawgeti(L, list, position);
    // Replaces the key on top with its value, without running an __index metamethod.
    lua_rawget(L, idx);
    Encode(L, lua_gettop(L), writer, depth + 1);
    lua_pop(L, 1);
  }
  writer.EndObject();
  lua_pop(L, 1);
}

void Encode(lua_State* L, int idx, Writer& writer, int depth) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      writer.Null();
      break;
    case LUA_TBOOLEAN:
      writer.Bool(lua_toboolean(L, idx) != 0);
      break;
    case LUA_TNUMBER:
      // Keeps the subtypes apart: the integer 3 is written as 3, the float 3.0 as 3.0.
      if (lua_isinteger(L, idx)) {
        writer.Int64(lua_tointeger(L, idx));
      } else {
        const double value = lua_tonumber(L, idx);
        // The writer would merely return false for these values, and its results are not checked
        // here.
        if (!std::isfinite(value)) Fail("cannot encode NaN or infinity");
        writer.Double(value);
      }
      break;
    case LUA_TSTRING: {
      size_t size = 0;
      const char* text = lua_tolstring(L, idx, &size);
      writer.String(text, static_cast<rapidjson::SizeType>(size));
      break;
    }
    case LUA_TLIGHTUSERDATA:
      if (lua_touserdata(L, idx) != nullptr) Fail("cannot encode a light userdata value");
      writer.Null();
      break;
    case LUA_TTABLE:
      EncodeTable(L, idx, writer, depth);
      break;
    default:
      Fail(std::string("cannot encode a ") + luaL_typename(L, idx) + " value");
  }
}

void Push(lua_State* L, const rapidjson::Value& value, int depth) {
  if (depth >= kMaxDecodeDepth) throw std::runtime_error("rapidjson.decode: nesting deeper than 512 levels");
  if (!lua_checkstack(L, 4)) throw std::runtime_error("rapidjson.decode: Lua stack overflow");
  switch (value.GetType()) {
    case rapidjson::kNullType:
      // A nil stored in a table would remove the entry, so null needs a value of its own.
      lua_pushlightuserdata(L, nullptr);
      break;
    case rapidjson::kFalseType:
      lua_pushboolean(L, 0);
      break;
    case rapidjson::kTrueType:
      lua_pushboolean(L, 1);
      break;
    case rapidjson::kStringType:
      lua_pushlstring(L, value.GetString(), value.GetStringLength());
      break;
    case rapidjson::kNumberType:
      // An integer above the signed range becomes a float, for example 9223372036854775808.
      if (value.IsInt64()) lua_pushinteger(L, value.GetInt64());
      else lua_pushnumber(L, value.GetDouble());
      break;
    case rapidjson::kArrayType: {
      lua_createtable(L, static_cast<int>(value.Size()), 0);
      lua_Integer i = 1;
      for (const rapidjson::Value& item : value.GetArray()) {
        Push(L, item, depth + 1);
        lua_rawseti(L, -2, i++);
      }
      // Non-empty arrays need no marker, since their keys 1..n already identify them when encoded.
      if (value.Empty()) {
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kArrayMarkerKey);
        lua_setmetatable(L, -2);
      }
      break;
    }
    case rapidjson::kObjectType:
      lua_createtable(L, 0, static_cast<int>(value.MemberCount()));
      for (const auto& member : value.GetObject()) {
        lua_pushlstring(L, member.name.GetString(), member.name.GetStringLength());
        Push(L, member.value, depth + 1);
        // When a JSON object repeats a name, the later member overwrites the earlier one.
        lua_rawset(L, -3);
      }
      break;
  }
}

int EncodeFunction(lua_State* L) {
  return detail::Guarded(L, [L]() -> int {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // Drops extra arguments and fills a missing one with nil, so encode() gives null.
    lua_settop(L, 1);
    Encode(L, 1, writer, 0);
    lua_pushlstring(L, buffer.GetString(), buffer.GetSize());
    return 1;
  });
}

int DecodeFunction(lua_State* L) {
  return detail::Guarded(L, [L]() -> int {
    // The type is tested strictly because lua_tolstring would also accept a number.
    if (lua_type(L, 1) != LUA_TSTRING) {
      throw std::runtime_error(std::string("bad argument #1 to 'rapidjson.decode' (string expected, got ") +
                               luaL_typename(L, 1) + ")");
    }
    size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    rapidjson::Document document;
    // Iterative parsing keeps deeply nested text from exhausting the native stack, as the depth
    // limit in Push applies only after the parse.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text, size);
    if (document.HasParseError()) {
      std::string reason = rapidjson::GetParseError_En(document.GetParseError());
      // Drops the final period so that the offset can follow in the same sentence.
      if (!reason.empty() && reason.back() == '.') reason.pop_back();
      throw std::runtime_error("rapidjson.decode: " + reason + " at offset " + std::to_string(document.GetErrorOffset()));
    }
    Push(L, document, 0);
    return 1;
  });
}

}  // namespace

int OpenRapidJson(lua_State* L) {
  lua_createtable(L, 0, 4);
  lua_pushcfunction(L, &EncodeFunction);
  lua_setfield(L, -2, "encode");
  lua_pushcfunction(L, &DecodeFunction);
  lua_setfield(L, -2, "decode");
  lua_pushlightuserdata(L, nullptr);
  lua_setfield(L, -2, "null");
  // An existing marker is reused when the module is opened again in the same state, so tables
  // marked earlier are still recognised.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kArrayMarkerKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "rapidjson.array");
    lua_setfield(L, -2, "__name");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kArrayMarkerKey);
  }
  lua_setfield(L, -2, "array");
  return 1;
}

}  // namespace engine::lua
