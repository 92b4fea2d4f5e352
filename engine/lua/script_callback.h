// Script functions called back from host code that must not fail: the host goes on with its own
// bookkeeping whatever the script does.
//
// A registered member's parameter of type std::function<void(Args...)> is read by the bridge this
// way (detail/invoke.h): nil gives an empty std::function; a function gives one that calls it with
// the arguments pushed as Stack pushes them, and logs a script error under the member's full name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/lua/error.h"
#include "engine/lua/function.h"

namespace engine::lua {

// Logs a script callback's error (kind exception): "<where> callback: <message>" with its traceback.
void LogCallbackError(std::string_view where, const LuaError& error);

// Calls a script function from host code. A script error is logged (LogCallbackError) instead of
// reaching the host code that called back; an empty function, or one whose environment has closed,
// is skipped (before any argument is converted).
template <typename... A>
void CallScript(std::string_view where, const LuaFunction& fn, const A&... args) {
  if (!fn || !fn.ref().IsOpen()) return;
  try {
    fn.Call(args...);
  } catch (const LuaError& e) {
    LogCallbackError(where, e);
  }
}

// How a host value is handed to a script callback: as Stack pushes it, unless a specialization gives
// the script another view of it (content objects: engine/lua/bindings/content_bindings.h).
template <typename T>
struct CallbackArgument {
  static const T& Of(const T& value) { return value; }
};

// fn as a host callback calling it through CallScript; empty when fn is.
template <typename... A>
std::function<void(A...)> ScriptCallbackOf(std::string where, LuaFunction fn) {
  if (!fn) return {};
  return [where = std::move(where), fn = std::move(fn)](A... args) {
    CallScript(where, fn, CallbackArgument<std::remove_cvref_t<A>>::Of(args)...);
  };
}

namespace detail {
template <typename T>
struct HostCallback : std::false_type {};
template <typename... A>
struct HostCallback<std::function<void(A...)>> : std::true_type {
  static std::function<void(A...)> Of(std::string where, LuaFunction fn) {
    return ScriptCallbackOf<A...>(std::move(where), std::move(fn));
  }
};
// A parameter type the bridge fills from a script function through ScriptCallbackOf.
template <typename T>
constexpr bool kHostCallback = HostCallback<T>::value;
}  // namespace detail

}  // namespace engine::lua
