// LuaValue: one value of any type crossing between host and Lua (the general callback shape).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/lua/error.h"
#include "engine/lua/ref.h"
#include "engine/lua/stack.h"

namespace engine::lua {

// Numbers, booleans, strings and nil are held by value; every other Lua value (table, function,
// userdata, thread) as a LuaRef. A host value of any other type the bridge converts (a record, a host
// object pointer, a LuaTableRef, ...) can be wrapped to be pushed later: LuaValue(Vector3{1, 2, 3}).
class LuaValue {
 public:
  enum class Type { Nil, Boolean, Integer, Number, String, Reference, Host };

  LuaValue() = default;
  LuaValue(std::nullptr_t) {}  // NOLINT: implicit by design, like the constructors below
  // Exactly bool: a pointer the bridge cannot push (its header not included) must not turn into true.
  template <typename B>
    requires std::is_same_v<B, bool>
  LuaValue(B value) : data_(value) {}
  template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  LuaValue(I value) : data_(static_cast<lua_Integer>(value)) {}
  LuaValue(double value) : data_(static_cast<lua_Number>(value)) {}
  LuaValue(float value) : data_(static_cast<lua_Number>(value)) {}
  LuaValue(const char* value) {  // nullptr gives nil
    if (value != nullptr) data_ = std::string(value);
  }
  LuaValue(std::string_view value) : data_(std::string(value)) {}
  LuaValue(std::string value) : data_(std::move(value)) {}
  LuaValue(LuaRef ref);
  template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, LuaValue> && !std::is_arithmetic_v<std::remove_cvref_t<T>> &&
             !std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<std::remove_cvref_t<T>, LuaRef> &&
             requires(lua_State* L, const std::remove_cvref_t<T>& v) { Stack<std::remove_cvref_t<T>>::Push(L, v); })
  LuaValue(const T& value) : data_(std::make_shared<const HostValue<std::remove_cvref_t<T>>>(value)) {}

  static LuaValue FromStack(lua_State* L, int idx);
  void Push(lua_State* L) const;

  Type type() const { return static_cast<Type>(data_.index()); }
  bool IsNil() const { return type() == Type::Nil; }
  // The value's Lua type name ("nil", "number", "string", "table", ...; "host value" for Host).
  std::string TypeName() const;

  // Converts the value as a host parameter of type T would take it ("10" gives the integer 10);
  // throws LuaError when it does not convert. Tables, functions and userdata convert to the
  // reference types (LuaTableRef, LuaFunction, host object pointers, records, containers).
  template <typename T>
  T As() const;

 private:
  struct HostHolder {
    virtual ~HostHolder() = default;
    virtual void Push(lua_State* L) const = 0;
  };
  template <typename T>
  struct HostValue final : HostHolder {
    explicit HostValue(const T& v) : value(v) {}
    void Push(lua_State* L) const override { Stack<T>::Push(L, value); }
    T value;
  };
  // Pushes the value onto the scratch stack of the environment that converts it (see As).
  lua_State* PushForConversion() const;
  void PopConversion(lua_State* L) const;

  std::variant<std::monostate, bool, lua_Integer, lua_Number, std::string, LuaRef,
               std::shared_ptr<const HostHolder>>
      data_;
};

using LuaValues = std::vector<LuaValue>;

template <typename T>
T LuaValue::As() const {
  lua_State* L = PushForConversion();
  try {
    T result = Stack<StackType<T>>::Get(L, -1);
    PopConversion(L);
    return result;
  } catch (const ConversionError& e) {
    PopConversion(L);
    throw LuaError(std::string("cannot convert value: ") + e.what());
  }
}

// A reference to any value (nil gives an empty reference).
template <>
struct Stack<LuaRef> {
  static void Push(lua_State* L, const LuaRef& ref) { ref.Push(L); }
  static LuaRef Get(lua_State* L, int idx) { return LuaRef::FromStack(L, idx); }
  static std::string Name(const Registry&) { return "any"; }
};

// Any value, nil included.
template <>
struct Stack<LuaValue> {
  static void Push(lua_State* L, const LuaValue& value) { value.Push(L); }
  static LuaValue Get(lua_State* L, int idx) { return LuaValue::FromStack(L, idx); }
  static std::string Name(const Registry&) { return "any"; }
};

}  // namespace engine::lua
