// Trampolines: the functions through which Lua calls the members a class registers.
//
// Each is instantiated per callable type and finds its callable in the MemberInfo (an upvalue of the
// closure, or passed by the index metamethod). Arguments are read with Stack<T>::Get; a value that
// does not convert raises "bad argument #N to 'Class.Member' (number expected, got string)", with N
// counted from 1 after the object for instance members, as Lua counts for method calls.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/class_info.h"
#include "engine/lua/detail/callable.h"
#include "engine/lua/detail/guard.h"
#include "engine/lua/host_object.h"
#include "engine/lua/script_callback.h"
#include "engine/lua/stack.h"

namespace engine::lua::detail {

[[noreturn]] void ThrowBadArgument(const MemberInfo& member, int number, const ConversionError& error);
[[noreturn]] void ThrowBadValue(const MemberInfo& member, const ConversionError& error);

template <typename T>
concept Pushable = requires(lua_State* L, const T& value) { Stack<T>::Push(L, value); };

template <typename T>
struct IsTuple : std::false_type {};
template <typename T>
struct IsStdFunction : std::false_type {};
template <typename R, typename... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// A result of type R: a value, a tuple of values (several results) or a reference to a host object.
template <typename R, typename V>
int PushResult(lua_State* L, V&& value) {
  using T = StackType<R>;
  if constexpr (IsTuple<T>::value) {
    std::apply([L](const auto&... item) { (Stack<StackType<decltype(item)>>::Push(L, item), ...); }, value);
    return static_cast<int>(std::tuple_size_v<T>);
  } else if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<T> && !Pushable<T>) {
    Stack<T*>::Push(L, &value);
    return 1;
  } else {
    Stack<T>::Push(L, value);
    return 1;
  }
}

template <typename R, typename Call>
int InvokeAndPush(lua_State* L, Call&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
    return 0;
  } else if constexpr (std::is_reference_v<R>) {
    R result = call();
    return PushResult<R>(L, result);
  } else {
    return PushResult<R>(L, call());
  }
}

// A std::function<void(...)> parameter calls its script function through CallScript, so an error
// in it is logged under the member's name instead of reaching the host code that calls back.
template <typename A>
StackType<A> GetArg(lua_State* L, int idx, int number, const MemberInfo& member) {
  try {
    if constexpr (kHostCallback<StackType<A>>) {
      return HostCallback<StackType<A>>::Of(member.fullName, Stack<LuaFunction>::Get(L, idx));
    } else {
      return Stack<StackType<A>>::Get(L, idx);
    }
  } catch (const ConversionError& e) {
    ThrowBadArgument(member, number, e);
  }
}

template <typename V>
StackType<V> GetValue(lua_State* L, int idx, const MemberInfo& member) {
  try {
    return Stack<StackType<V>>::Get(L, idx);
  } catch (const ConversionError& e) {
    ThrowBadValue(member, e);
  }
}

// Reads the arguments A... from index first on and calls target with them.
template <typename R, typename... A, size_t... I, typename Target>
int CallArgs(lua_State* L, const MemberInfo& member, int first, TypeList<A...>, std::index_sequence<I...>,
             Target&& target) {
  [[maybe_unused]] std::tuple<StackType<A>...> args{
      GetArg<A>(L, first + static_cast<int>(I), static_cast<int>(I) + 1, member)...};
  return InvokeAndPush<R>(L, [&]() -> R { return target(std::forward<A>(std::get<I>(args))...); });
}

// The object as the first parameter of a free function or lambda used as a member: T* or T&.
template <typename S, typename T>
decltype(auto) SelfAs(T* self) {
  if constexpr (std::is_pointer_v<S>) return self;
  else return (*self);
}

template <typename F>
F& TargetOf(const MemberInfo& member) {
  return *static_cast<F*>(member.target.get());
}
template <typename F>
F& SetTargetOf(const MemberInfo& member) {
  return *static_cast<F*>(member.setTarget ? member.setTarget.get() : member.target.get());
}
inline const MemberInfo& UpvalueMember(lua_State* L) {
  return *static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

template <typename F>
int StaticTrampoline(lua_State* L) {
  return Guarded(L, [L]() -> int {
    const MemberInfo& member = UpvalueMember(L);
    F& f = TargetOf<F>(member);
    using C = Callable<F>;
    using R = typename C::Result;
    using Args = typename C::Args;
    return CallArgs<R>(L, member, 1, Args{}, std::make_index_sequence<Args::size>{},
                       [&f](auto&&... a) -> R { return std::invoke(f, std::forward<decltype(a)>(a)...); });
  });
}

template <typename T, typename F>
int MethodTrampoline(lua_State* L) {
  return Guarded(L, [L]() -> int {
    const MemberInfo& member = UpvalueMember(L);
    F& f = TargetOf<F>(member);
    T* self = CheckSelf<T>(L, member);
    using C = Callable<F>;
    using R = typename C::Result;
    if constexpr (C::kMember) {
      using Args = typename C::Args;
      return CallArgs<R>(L, member, 2, Args{}, std::make_index_sequence<Args::size>{},
                         [&](auto&&... a) -> R { return std::invoke(f, self, std::forward<decltype(a)>(a)...); });
    } else {
      using Self = typename Head<typename C::Args>::type;
      using Rest = typename Head<typename C::Args>::rest;
      return CallArgs<R>(L, member, 2, Rest{}, std::make_index_sequence<Rest::size>{},
                         [&](auto&&... a) -> R { return f(SelfAs<Self>(self), std::forward<decltype(a)>(a)...); });
    }
  });
}

// Reads a property through a data member pointer, a member function or a function of the object.
template <typename T, typename G>
int ReadProperty(lua_State* L, G& getter, T* self) {
  if constexpr (std::is_member_object_pointer_v<G>) {
    auto& value = self->*getter;
    return PushResult<decltype(value)>(L, value);
  } else if constexpr (std::is_member_function_pointer_v<G>) {
    using R = typename Callable<G>::Result;
    return InvokeAndPush<R>(L, [&]() -> R { return (self->*getter)(); });
  } else {
    using C = Callable<G>;
    using R = typename C::Result;
    using Self = typename Head<typename C::Args>::type;
    return InvokeAndPush<R>(L, [&]() -> R { return getter(SelfAs<Self>(self)); });
  }
}

template <typename T, typename G>
int GetterThunk(lua_State* L, const MemberInfo& member) {
  return Guarded(L, [L, &member]() -> int {
    T* self = CheckSelf<T>(L, member);
    return ReadProperty<T>(L, TargetOf<G>(member), self);
  });
}

template <typename T, typename S>
int SetterThunk(lua_State* L, const MemberInfo& member) {
  return Guarded(L, [L, &member]() -> int {
    T* self = CheckSelf<T>(L, member);
    S& setter = SetTargetOf<S>(member);
    if constexpr (std::is_member_object_pointer_v<S>) {
      self->*setter = GetValue<decltype(self->*setter)>(L, 3, member);
    } else if constexpr (std::is_member_function_pointer_v<S>) {
      using V = typename Head<typename Callable<S>::Args>::type;
      (self->*setter)(GetValue<V>(L, 3, member));
    } else {
      using Args = typename Callable<S>::Args;
      using Self = typename Head<Args>::type;
      using V = typename Head<typename Head<Args>::rest>::type;
      setter(SelfAs<Self>(self), GetValue<V>(L, 3, member));
    }
    return 0;
  });
}

// Static properties: a function R() / void(V), or a pointer to a variable.
template <typename G>
constexpr bool kVariable = std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>;

template <typename G>
int StaticGetterThunk(lua_State* L, const MemberInfo& member) {
  return Guarded(L, [L, &member]() -> int {
    G& getter = TargetOf<G>(member);
    if constexpr (kVariable<G>) {
      auto& value = *getter;
      return PushResult<decltype(value)>(L, value);
    } else {
      using R = typename Callable<G>::Result;
      return InvokeAndPush<R>(L, [&]() -> R { return getter(); });
    }
  });
}

template <typename S>
int StaticSetterThunk(lua_State* L, const MemberInfo& member) {
  return Guarded(L, [L, &member]() -> int {
    S& setter = SetTargetOf<S>(member);
    if constexpr (kVariable<S>) {
      *setter = GetValue<decltype(*setter)>(L, 3, member);
    } else {
      using V = typename Head<typename Callable<S>::Args>::type;
      setter(GetValue<V>(L, 3, member));
    }
    return 0;
  });
}

// Documentation of types.
template <typename T>
std::string NameOfType(const Registry& registry);

template <typename Tuple, size_t... I>
std::string TupleNames(const Registry& registry, std::index_sequence<I...>) {
  std::string names;
  ((names += (I == 0 ? "" : ", ") + NameOfType<std::tuple_element_t<I, Tuple>>(registry)), ...);
  return names;
}

template <typename T>
std::string NameOfType(const Registry& registry) {
  using V = StackType<T>;
  if constexpr (IsTuple<V>::value) {
    return TupleNames<V>(registry, std::make_index_sequence<std::tuple_size_v<V>>{});
  } else if constexpr (IsStdFunction<V>::value) {
    return Stack<LuaFunction>::Name(registry);
  } else if constexpr (std::is_class_v<V> && !Pushable<V>) {
    return Stack<V*>::Name(registry);
  } else {
    return Stack<V>::Name(registry);
  }
}
template <typename R>
TypeNameFn ResultName() {
  if constexpr (std::is_void_v<R>) return nullptr;
  else return &NameOfType<R>;
}
template <typename... A>
std::vector<TypeNameFn> ParameterNames(TypeList<A...>) {
  return {&NameOfType<A>...};
}

}  // namespace engine::lua::detail
