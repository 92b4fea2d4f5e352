// Compile-time facts about the callables a class registers: result, parameters, member or free.
#pragma once

#include <cstddef>
#include <type_traits>

namespace engine::lua::detail {

template <typename... T>
struct TypeList {
  static constexpr size_t size = sizeof...(T);
};

template <typename List>
struct Head;
template <typename H, typename... T>
struct Head<TypeList<H, T...>> {
  using type = H;
  using rest = TypeList<T...>;
};

template <typename R, typename Class, bool IsMember, typename... A>
struct CallableBase {
  using Result = R;
  using Args = TypeList<A...>;
  using ClassType = Class;
  static constexpr bool kMember = IsMember;  // a member function pointer: called on an object
};

// Function pointers, member function pointers and function objects (lambdas) with one operator().
template <typename F>
struct Callable : Callable<decltype(&F::operator())> {
  static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct Callable<R (*)(A...)> : CallableBase<R, void, false, A...> {};
template <typename R, typename... A>
struct Callable<R (*)(A...) noexcept> : CallableBase<R, void, false, A...> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...)> : CallableBase<R, C, true, A...> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) const> : CallableBase<R, C, true, A...> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) noexcept> : CallableBase<R, C, true, A...> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) const noexcept> : CallableBase<R, C, true, A...> {};

}  // namespace engine::lua::detail
