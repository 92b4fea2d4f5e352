// Stack<T>: how one C++ type crosses into and out of Lua. Primitives, text, optionals and containers.
//
// Every supported type has a specialization with
//   static void Push(lua_State*, const T&);       pushes one value, or throws leaving the stack as it was
//   static T Get(lua_State*, int index);          reads the value at index; throws ConversionError
//   static std::string Name(const Registry&);     the type as the script surface documents it
// Other headers add records (record.h), host objects (host_object.h), functions (function.h), tables
// (table.h) and any values (value.h); include engine/lua/bridge.h to have them all.
//
// Conversions follow Lua's own library functions: a number parameter takes a number or a numeric
// string, an integer parameter a number with an exact integer value within the C++ type's range, a
// string parameter a string or a number; a bool parameter takes a boolean, nil or no value (false).
// Strings keep embedded zeros. Reference types (functions, tables, host objects) take nil as empty.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/lua/lua_api.h"

namespace engine::lua {

class Registry;

template <typename T>
struct Stack;

// A script value that does not convert: "number expected, got string". The caller adds where the
// value was ("bad argument #2 to 'Common.Utils.X.Foo' (...)").
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// Lua's name for the type of the value at idx; for a host object its class name, "no value" for none.
std::string TypeNameAt(lua_State* L, int idx);
[[noreturn]] void ThrowMismatch(lua_State* L, int idx, std::string_view expected);
// The integer conversion's failures: a number with a fraction (or not a number at all), or one
// outside the C++ type's range. Out of line, to keep the converters small.
[[noreturn]] void ThrowNotInteger(lua_State* L, int idx);
[[noreturn]] void ThrowOutOfRange();
// The registered script name of a host class, or its C++ name when it is not registered.
std::string ClassNameOf(const Registry& registry, std::type_index type);
}  // namespace detail

// The value type Stack works on for a parameter or result type: const and references dropped.
template <typename T>
using StackType = std::remove_cvref_t<T>;

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
  static bool Get(lua_State* L, int idx) {
    const int type = lua_type(L, idx);
    if (type == LUA_TBOOLEAN) return lua_toboolean(L, idx) != 0;
    if (type <= LUA_TNIL) return false;
    detail::ThrowMismatch(L, idx, "boolean");
  }
  static std::string Name(const Registry&) { return "boolean"; }
};

template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Stack<T> {
  static void Push(lua_State* L, T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(lua_Integer)) {
      if (value > static_cast<T>(std::numeric_limits<lua_Integer>::max())) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return;
      }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(value));
  }
  static T Get(lua_State* L, int idx) {
    int ok = 0;
    const lua_Integer value = lua_tointegerx(L, idx, &ok);
    if (!ok) [[unlikely]] detail::ThrowNotInteger(L, idx);
    if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>) {
      if (value < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
          (sizeof(T) < sizeof(lua_Integer) && value > static_cast<lua_Integer>(std::numeric_limits<T>::max())))
          [[unlikely]] {
        detail::ThrowOutOfRange();
      }
    }
    return static_cast<T>(value);
  }
  static std::string Name(const Registry&) { return "integer"; }
};

template <typename T>
  requires std::is_floating_point_v<T>
struct Stack<T> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int idx) {
    int ok = 0;
    const lua_Number value = lua_tonumberx(L, idx, &ok);
    if (!ok) [[unlikely]] detail::ThrowMismatch(L, idx, "number");
    return static_cast<T>(value);
  }
  static std::string Name(const Registry&) { return "number"; }
};

template <typename T>
  requires std::is_enum_v<T>
struct Stack<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Push(lua_State* L, T value) { Stack<Underlying>::Push(L, static_cast<Underlying>(value)); }
  static T Get(lua_State* L, int idx) { return static_cast<T>(Stack<Underlying>::Get(L, idx)); }
  static std::string Name(const Registry&) { return "integer"; }
};

// A view into the Lua string: valid while the value stays on the stack, so only for parameters.
template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string_view Get(lua_State* L, int idx) {
    size_t size = 0;
    const char* text = lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER
                           ? lua_tolstring(L, idx, &size)
                           : nullptr;
    if (text == nullptr) detail::ThrowMismatch(L, idx, "string");
    return {text, size};
  }
  static std::string Name(const Registry&) { return "string"; }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string Get(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Get(L, idx)); }
  static std::string Name(const Registry&) { return "string"; }
};

// String literals and C strings as values pushed into Lua (host -> Lua only).
template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* value) {
    if (value == nullptr) lua_pushnil(L);
    else lua_pushstring(L, value);
  }
  static std::string Name(const Registry&) { return "string"; }
};
template <size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
  static std::string Name(const Registry&) { return "string"; }
};

// nullptr and std::nullopt push nil (host -> Lua only).
template <>
struct Stack<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::string Name(const Registry&) { return "nil"; }
};
template <>
struct Stack<std::nullopt_t> {
  static void Push(lua_State* L, std::nullopt_t) { lua_pushnil(L); }
  static std::string Name(const Registry&) { return "nil"; }
};

// nil or no value <-> std::nullopt.
template <typename T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value) Stack<T>::Push(L, *value);
    else lua_pushnil(L);
  }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (lua_type(L, idx) <= LUA_TNIL) return std::nullopt;
    return Stack<T>::Get(L, idx);
  }
  static std::string Name(const Registry& registry) { return Stack<T>::Name(registry) + "?"; }
};

// A sequence table {v1, ..., vn} (read with raw access, up to the table's border).
template <typename T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    lua_Integer i = 1;
    try {
      for (const T& value : values) {
        Stack<T>::Push(L, value);
        lua_rawseti(L, -2, i++);
      }
    } catch (...) {
      lua_pop(L, 1);  // a push either completes or leaves the stack as it was
      throw;
    }
  }
  static std::vector<T> Get(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table");
    idx = lua_absindex(L, idx);
    const lua_Integer size = static_cast<lua_Integer>(lua_rawlen(L, idx));
    std::vector<T> values;
    values.reserve(static_cast<size_t>(size));
    for (lua_Integer i = 1; i <= size; ++i) {
      lua_rawgeti(L, idx, i);
      try {
        values.push_back(Stack<T>::Get(L, -1));
      } catch (const ConversionError& e) {
        lua_pop(L, 1);
        throw ConversionError(std::string(e.what()) + " at index " + std::to_string(i));
      }
      lua_pop(L, 1);
    }
    return values;
  }
  static std::string Name(const Registry& registry) { return "{" + Stack<T>::Name(registry) + "}"; }
};

// A table of key = value pairs (std::map and std::unordered_map).
template <typename Map>
struct MapStack {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  static void Push(lua_State* L, const Map& map) {
    lua_createtable(L, 0, static_cast<int>(map.size()));
    const int table = lua_gettop(L);
    try {
      for (const auto& [key, value] : map) {
        Stack<Key>::Push(L, key);
        Stack<Value>::Push(L, value);
        lua_rawset(L, table);
      }
    } catch (...) {
      lua_settop(L, table - 1);
      throw;
    }
  }
  static Map Get(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table");
    idx = lua_absindex(L, idx);
    Map map;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      lua_pushvalue(L, -2);  // a copy of the key: converting it must not disturb the traversal
      try {
        Key key = Stack<Key>::Get(L, -1);
        map.emplace(std::move(key), Stack<Value>::Get(L, -2));
      } catch (const ConversionError& e) {
        lua_pop(L, 3);
        throw ConversionError(std::string(e.what()) + " in table entry");
      }
      lua_pop(L, 2);
    }
    return map;
  }
  static std::string Name(const Registry& registry) {
    return "{" + Stack<Key>::Name(registry) + ": " + Stack<Value>::Name(registry) + "}";
  }
};
template <typename K, typename V, typename C, typename A>
struct Stack<std::map<K, V, C, A>> : MapStack<std::map<K, V, C, A>> {};
template <typename K, typename V, typename H, typename E, typename A>
struct Stack<std::unordered_map<K, V, H, E, A>> : MapStack<std::unordered_map<K, V, H, E, A>> {};

}  // namespace engine::lua
