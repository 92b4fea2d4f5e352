// Script tables seen from the host: LuaTableRef (identity, fields, method calls) and LuaInterface
// (a host interface implemented by a script table).
#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>

#include "engine/lua/detail/call_scope.h"
#include "engine/lua/function.h"
#include "engine/lua/ref.h"
#include "engine/lua/stack.h"

namespace engine::lua {

namespace detail {
// Lua helpers run inside the protected call: (table, key) -> table[key]; (table, key, value);
// (table, name, args...) -> table:name(args...), raising "no such function <name>" when the table
// has no function of that name.
int IndexHelper(lua_State* L);
int NewIndexHelper(lua_State* L);
int MethodHelper(lua_State* L);
[[noreturn]] void ThrowBadField(std::string_view key, const ConversionError& error);
}  // namespace detail

// A script table held by the host. Two LuaTableRefs are equal exactly when they hold the same table,
// so a LuaTableRef is a key for std::map / std::unordered_map (the resource manager files content
// under script tables as owners). It keeps the table alive while held. Empty when made from nil.
//
// Get / Set / CallMethod honour metatables (__index, __newindex: class-like tables work) and run
// protected: Lua errors and values that do not convert come back as LuaError.
class LuaTableRef {
 public:
  LuaTableRef() = default;
  // The table at idx (the caller checks it is a table); nil gives an empty reference.
  static LuaTableRef FromStack(lua_State* L, int idx);

  explicit operator bool() const { return static_cast<bool>(ref_); }
  const LuaRef& ref() const { return ref_; }
  // The table's address: its identity while the table lives (and this reference keeps it alive).
  const void* identity() const { return identity_; }

  template <typename T>
  T Get(std::string_view key) const {
    return GetField<T>(key, key);
  }
  template <typename T>
  T Get(lua_Integer index) const {
    return GetField<T>(index, std::to_string(index));
  }
  template <typename T>
  void Set(std::string_view key, const T& value) const {
    detail::CallScope call(ref_.core(), 4);
    lua_pushcfunction(call.L(), &detail::NewIndexHelper);
    call.Pushed();
    detail::PushArg(call, ref_);
    detail::PushArg(call, key);
    detail::PushArg(call, value);
    call.Call(3, 0);
  }
  template <typename T>
  void Set(lua_Integer index, const T& value) const {
    detail::CallScope call(ref_.core(), 4);
    lua_pushcfunction(call.L(), &detail::NewIndexHelper);
    call.Pushed();
    detail::PushArg(call, ref_);
    detail::PushArg(call, index);
    detail::PushArg(call, value);
    call.Call(3, 0);
  }

  // The raw length (#t without __len).
  size_t Length() const;

  // table:name(args...): the table's function `name` called with the table as first argument.
  // A table without such a function raises LuaError "no such function <name>".
  template <typename R = void, typename... Args>
  R CallMethod(std::string_view name, const Args&... args) const {
    detail::CallScope call(ref_.core(), static_cast<int>(sizeof...(Args)) + 3);
    lua_pushcfunction(call.L(), &detail::MethodHelper);
    call.Pushed();
    detail::PushArg(call, ref_);
    detail::PushArg(call, name);
    (detail::PushArg(call, args), ...);
    call.Call(static_cast<int>(sizeof...(Args)) + 2, detail::ResultCount<R>::value);
    return detail::ReadResult<R>(call);
  }

  friend bool operator==(const LuaTableRef& a, const LuaTableRef& b) { return a.identity_ == b.identity_; }
  friend std::strong_ordering operator<=>(const LuaTableRef& a, const LuaTableRef& b) {
    return std::compare_three_way{}(a.identity_, b.identity_);
  }

 private:
  // t[key] through __index, converted to T; a failed conversion names the field.
  template <typename T, typename Key>
  T GetField(const Key& key, std::string_view name) const {
    detail::CallScope call(ref_.core(), 3);
    lua_pushcfunction(call.L(), &detail::IndexHelper);
    call.Pushed();
    detail::PushArg(call, ref_);
    detail::PushArg(call, key);
    call.Call(2, 1);
    try {
      return Stack<StackType<T>>::Get(call.L(), call.result(0));
    } catch (const ConversionError& e) {
      detail::ThrowBadField(name, e);
    }
  }

  LuaRef ref_;
  const void* identity_ = nullptr;
};

// Base of a host interface that a script table implements. A subclass maps each operation to the
// table's function of the same name:
//   class Mono : public LuaInterface {
//    public:
//     using LuaInterface::LuaInterface;
//     void Awake() const { Invoke("Awake"); }
//     std::string CreateInst(const std::string& cls) const { return Invoke<std::string>("CreateInst", cls); }
//   };
// Invoke calls table:name(args...); a missing function raises LuaError "no such function <name>".
// A subclass constructible from LuaTableRef converts from a script table wherever the bridge reads
// a parameter or value of its type (nil gives an empty one).
class LuaInterface {
 public:
  LuaInterface() = default;
  explicit LuaInterface(LuaTableRef table) : table_(std::move(table)) {}

  explicit operator bool() const { return static_cast<bool>(table_); }
  const LuaTableRef& table() const { return table_; }

 protected:
  template <typename R = void, typename... Args>
  R Invoke(std::string_view name, const Args&... args) const {
    return table_.CallMethod<R>(name, args...);
  }

 private:
  LuaTableRef table_;
};

namespace detail {
LuaTableRef TableAt(lua_State* L, int idx);  // nil -> empty; a non-table throws ConversionError
}

template <>
struct Stack<LuaTableRef> {
  static void Push(lua_State* L, const LuaTableRef& table) { table.ref().Push(L); }
  static LuaTableRef Get(lua_State* L, int idx) { return detail::TableAt(L, idx); }
  static std::string Name(const Registry&) { return "table"; }
};

template <typename T>
  requires(std::is_base_of_v<LuaInterface, T> && std::is_constructible_v<T, LuaTableRef>)
struct Stack<T> {
  static void Push(lua_State* L, const T& object) { object.table().ref().Push(L); }
  static T Get(lua_State* L, int idx) { return T(detail::TableAt(L, idx)); }
  static std::string Name(const Registry&) { return "table"; }
};

}  // namespace engine::lua

template <>
struct std::hash<engine::lua::LuaTableRef> {
  size_t operator()(const engine::lua::LuaTableRef& table) const noexcept {
    return std::hash<const void*>{}(table.identity());
  }
};
