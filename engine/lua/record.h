// Value records (vectors, rotations, colours, rectangles, ...): copied into Lua as tables.
//
// A record crosses as a fresh table {x = .., y = .., ...} whose metatable is the record's script type
// (arithmetic, equality, tostring; see math_records.h). It is a copy both ways: changing the table
// never changes the host value it came from. Reading accepts any table: each field that is nil keeps
// the C++ default of the member, a field of the wrong type is an error ("Vector3 expected, got table
// with field 'y' a string").
//
// To make a type a record, specialize RecordTraits:
//   template <> struct RecordTraits<Vector2> {
//     static constexpr const char* kName = "Vector2";
//     static constexpr RecordField<Vector2> kFields[] = {Field<&Vector2::x>("x"), Field<&Vector2::y>("y")};
//   };
// and register it (Registry::AddRecord<Vector2>()) so environments give it its metatable.
#pragma once

#include <string>
#include <type_traits>

#include "engine/lua/stack.h"

namespace engine::lua {

template <typename T>
struct RecordTraits;

// One member of a record: its script field name and how it is pushed and read.
template <typename T>
struct RecordField {
  const char* name;
  void (*push)(lua_State* L, const T& record);
  void (*read)(lua_State* L, int idx, T& record);  // value at idx, not nil
};

namespace detail {
template <typename T, typename M, M T::*Member>
void PushMember(lua_State* L, const T& record) {
  Stack<M>::Push(L, record.*Member);
}
template <typename T, typename M, M T::*Member>
void ReadMember(lua_State* L, int idx, T& record) {
  record.*Member = Stack<M>::Get(L, idx);
}
template <typename P>
struct MemberPointer;
template <typename T, typename M>
struct MemberPointer<M T::*> {
  using Class = T;
  using Type = M;
};

// The registry key of a record's metatable.
template <typename T>
const void* RecordKey() {
  static const char key = 0;
  return &key;
}

// True when the table at idx has a metatable that is not the record's own and names a type (__name):
// another record or class, which is not taken for this record even when its fields would fit.
bool IsOtherNamedType(lua_State* L, int idx, const void* recordKey);
}  // namespace detail

template <auto Member>
constexpr RecordField<typename detail::MemberPointer<decltype(Member)>::Class> Field(const char* name) {
  using P = detail::MemberPointer<decltype(Member)>;
  return {name, &detail::PushMember<typename P::Class, typename P::Type, Member>,
          &detail::ReadMember<typename P::Class, typename P::Type, Member>};
}

template <typename T>
concept RecordType = requires {
  { RecordTraits<T>::kName } -> std::convertible_to<const char*>;
  RecordTraits<T>::kFields;
};

template <RecordType T>
struct Stack<T> {
  static void Push(lua_State* L, const T& record) {
    constexpr int count = static_cast<int>(std::size(RecordTraits<T>::kFields));
    lua_createtable(L, 0, count);
    for (const RecordField<T>& field : RecordTraits<T>::kFields) {
      field.push(L, record);
      lua_setfield(L, -2, field.name);
    }
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, detail::RecordKey<T>()) == LUA_TTABLE) lua_setmetatable(L, -2);
    else lua_pop(L, 1);
  }
  static T Get(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE || detail::IsOtherNamedType(L, idx, detail::RecordKey<T>())) {
      detail::ThrowMismatch(L, idx, RecordTraits<T>::kName);
    }
    idx = lua_absindex(L, idx);
    T record{};
    for (const RecordField<T>& field : RecordTraits<T>::kFields) {
      lua_pushstring(L, field.name);
      if (lua_rawget(L, idx) > LUA_TNIL) {
        try {
          field.read(L, -1, record);
        } catch (const ConversionError&) {
          std::string got = detail::TypeNameAt(L, -1);
          lua_pop(L, 1);
          throw ConversionError(std::string(RecordTraits<T>::kName) + " expected, got table with field '" +
                                field.name + "' a " + got);
        }
      }
      lua_pop(L, 1);
    }
    return record;
  }
  static std::string Name(const Registry&) { return RecordTraits<T>::kName; }
};

}  // namespace engine::lua
