// Script functions as host callables: LuaFunction (any arguments), LuaCallback<R(Args...)> (typed),
// and std::function parameters of host operations.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/lua/class_info.h"
#include "engine/lua/detail/call_scope.h"
#include "engine/lua/ref.h"
#include "engine/lua/stack.h"
#include "engine/lua/value.h"

namespace engine::lua {

namespace detail {
[[noreturn]] void ThrowBadResult(const ConversionError& error);
[[noreturn]] void ThrowEmptyFunction();

template <typename R>
struct ResultCount {
  static constexpr int value = 1;
};
template <>
struct ResultCount<void> {
  static constexpr int value = 0;
};
template <>
struct ResultCount<LuaValues> {
  static constexpr int value = LUA_MULTRET;
};

// Pushes one argument of a call and counts it.
template <typename T>
void PushArg(CallScope& call, const T& value) {
  Stack<StackType<T>>::Push(call.L(), value);
  call.Pushed();
}

template <typename R>
R ReadResult(CallScope& call) {
  static_assert(!std::is_same_v<R, std::string_view>, "a string_view result would outlive its Lua string");
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, LuaValues>) {
    LuaValues values;
    const int count = call.resultCount();
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) values.push_back(LuaValue::FromStack(call.L(), call.result(i)));
    return values;
  } else {
    try {
      return Stack<StackType<R>>::Get(call.L(), call.result(0));
    } catch (const ConversionError& e) {
      ThrowBadResult(e);
    }
  }
}
}  // namespace detail

// A reference to a script function. Calls are protected: a Lua error comes back as LuaError (message
// and traceback), and the stack is left as it was. Calling an empty LuaFunction throws LuaError.
class LuaFunction {
 public:
  LuaFunction() = default;
  // ref must hold a function (Stack<LuaFunction>::Get checks this).
  explicit LuaFunction(LuaRef ref) : ref_(std::move(ref)) {}

  explicit operator bool() const { return static_cast<bool>(ref_); }
  const LuaRef& ref() const { return ref_; }

  // Calls with host values (anything Stack converts: numbers, strings, bools, nullptr/std::nullopt
  // for nil, records, host object pointers, LuaTableRef, LuaValue, containers). R is void, any
  // convertible type (the first result; a missing result reads as nil), or LuaValues (all results).
  template <typename R = void, typename... Args>
  R Call(const Args&... args) const {
    if (!ref_) detail::ThrowEmptyFunction();
    detail::CallScope call(ref_.core(), static_cast<int>(sizeof...(Args)));
    lua_rawgeti(call.L(), LUA_REGISTRYINDEX, ref_.registryIndex());
    call.Pushed();
    (detail::PushArg(call, args), ...);
    call.Call(static_cast<int>(sizeof...(Args)), detail::ResultCount<R>::value);
    return detail::ReadResult<R>(call);
  }

  // The general shape: any number of arguments, every result.
  LuaValues Invoke(const LuaValues& args) const;

  friend bool operator==(const LuaFunction& a, const LuaFunction& b);

 private:
  LuaRef ref_;
};

template <typename Signature>
class LuaCallback;

// A script function seen as a typed host callback: LuaCallback<void(float)> update; update(0.02f).
// Empty when made from nil; ToFunction() gives a std::function<R(Args...)>.
template <typename R, typename... Args>
class LuaCallback<R(Args...)> {
 public:
  LuaCallback() = default;
  explicit LuaCallback(LuaFunction function) : function_(std::move(function)) {}

  explicit operator bool() const { return static_cast<bool>(function_); }
  const LuaFunction& function() const { return function_; }

  R operator()(Args... args) const { return function_.template Call<R>(args...); }

  // As a std::function: an empty one when this callback is empty. (Converting the callback itself
  // to std::function would wrap it and never be empty.)
  std::function<R(Args...)> ToFunction() const {
    if (!function_) return {};
    return [function = function_](Args... args) -> R { return function.template Call<R>(args...); };
  }

 private:
  LuaFunction function_;
};

namespace detail {
LuaFunction FunctionAt(lua_State* L, int idx);  // nil -> empty; a non-function throws ConversionError
std::string CallbackName(const Registry& registry, std::initializer_list<TypeNameFn> parameters);
template <typename T>
std::string TypeNameOf(const Registry& registry) {
  return Stack<StackType<T>>::Name(registry);
}
}  // namespace detail

template <>
struct Stack<LuaFunction> {
  static void Push(lua_State* L, const LuaFunction& function) { function.ref().Push(L); }
  static LuaFunction Get(lua_State* L, int idx) { return detail::FunctionAt(L, idx); }
  static std::string Name(const Registry&) { return "function"; }
};

template <typename R, typename... Args>
struct Stack<LuaCallback<R(Args...)>> {
  static void Push(lua_State* L, const LuaCallback<R(Args...)>& callback) { callback.function().ref().Push(L); }
  static LuaCallback<R(Args...)> Get(lua_State* L, int idx) {
    return LuaCallback<R(Args...)>(detail::FunctionAt(L, idx));
  }
  static std::string Name(const Registry& registry) {
    return detail::CallbackName(registry, {&detail::TypeNameOf<Args>...});
  }
};

// A script function as a std::function (nil gives an empty std::function). Calls throw LuaError on
// script errors, like LuaFunction::Call; a registered member's std::function<void(...)> parameter is
// read through ScriptCallbackOf instead, which logs them (script_callback.h).
template <typename R, typename... Args>
struct Stack<std::function<R(Args...)>> {
  static std::function<R(Args...)> Get(lua_State* L, int idx) {
    return LuaCallback<R(Args...)>(detail::FunctionAt(L, idx)).ToFunction();
  }
  static std::string Name(const Registry& registry) {
    return detail::CallbackName(registry, {&detail::TypeNameOf<Args>...});
  }
};

}  // namespace engine::lua
