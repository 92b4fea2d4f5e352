// ClassBuilder<T>: declares the members of one host class in the registry (see registry.h).
//
// Callables may be function pointers, member function pointers or lambdas (with captures). Instance
// members take the object as `this` (member pointers) or as a first parameter T* / T& (free
// functions and lambdas). Overloaded functions need a cast to pick one. Member names are unique
// among a class's instance members and among its static members.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/lua/class_info.h"
#include "engine/lua/detail/invoke.h"
#include "engine/lua/host_event.h"
#include "engine/lua/registry.h"

namespace engine::lua {

template <typename T>
class ClassBuilder {
 public:
  ClassBuilder(Registry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

  // Declares B (registered before) as a base class: objects of T are accepted where B is expected,
  // and B's members are reachable on T's objects and class (T's own members win).
  template <typename B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: T must derive from B");
    const ClassInfo* base = registry_.Find(typeid(B));
    if (base == nullptr) throw std::logic_error(info_.fullName + ": base class is not registered yet");
    info_.bases.push_back({base, [](void* derived) -> void* { return static_cast<B*>(static_cast<T*>(derived)); }});
    return *this;
  }

  // Class.name(args...): f is a function pointer or lambda.
  template <typename F>
  ClassBuilder& Static(std::string name, F f) {
    static_assert(!detail::Callable<F>::kMember, "Static: use a function pointer or lambda");
    MemberInfo& member = Add(MemberKind::Static, std::move(name), std::make_shared<F>(std::move(f)));
    member.function = &detail::StaticTrampoline<F>;
    Document<F>(member, false);
    return *this;
  }

  // obj:name(args...): f is a member function pointer or a function/lambda taking T* or T& first.
  template <typename F>
  ClassBuilder& Method(std::string name, F f) {
    MemberInfo& member = Add(MemberKind::Method, std::move(name), std::make_shared<F>(std::move(f)));
    member.function = &detail::MethodTrampoline<T, F>;
    Document<F>(member, !detail::Callable<F>::kMember);
    return *this;
  }

  // obj.name (read-only): a const member function, a data member pointer or a function of T.
  template <typename G>
  ClassBuilder& Getter(std::string name, G getter) {
    MemberInfo& member = Add(MemberKind::Getter, std::move(name), std::make_shared<G>(std::move(getter)));
    member.get = &detail::GetterThunk<T, G>;
    member.result = PropertyType<G>();
    return *this;
  }

  // obj.name / obj.name = value: a getter as above and a setter (member function taking the value,
  // or a function of T and the value).
  template <typename G, typename S>
  ClassBuilder& Property(std::string name, G getter, S setter) {
    MemberInfo& member = Add(MemberKind::Property, std::move(name), std::make_shared<G>(std::move(getter)));
    member.setTarget = std::make_shared<S>(std::move(setter));
    member.get = &detail::GetterThunk<T, G>;
    member.set = &detail::SetterThunk<T, S>;
    member.result = PropertyType<G>();
    return *this;
  }

  // obj.name / obj.name = value over a data member.
  template <typename M, typename C>
    requires(!std::is_function_v<M> && std::is_base_of_v<C, T>)
  ClassBuilder& Property(std::string name, M C::*field) {
    return Property(std::move(name), field, field);
  }

  // Class.name (read-only): a function R() or a pointer to a variable.
  template <typename G>
  ClassBuilder& StaticGetter(std::string name, G getter) {
    MemberInfo& member = Add(MemberKind::StaticGetter, std::move(name), std::make_shared<G>(std::move(getter)));
    member.get = &detail::StaticGetterThunk<G>;
    member.result = StaticPropertyType<G>();
    return *this;
  }

  // Class.name / Class.name = value: a getter R() and a setter void(V).
  template <typename G, typename S>
  ClassBuilder& StaticProperty(std::string name, G getter, S setter) {
    MemberInfo& member =
        Add(MemberKind::StaticProperty, std::move(name), std::make_shared<G>(std::move(getter)));
    member.setTarget = std::make_shared<S>(std::move(setter));
    member.get = &detail::StaticGetterThunk<G>;
    member.set = &detail::StaticSetterThunk<S>;
    member.result = StaticPropertyType<G>();
    return *this;
  }

  // Class.name / Class.name = value over a static variable.
  template <typename V>
    requires(!std::is_function_v<V>)
  ClassBuilder& StaticProperty(std::string name, V* variable) {
    return StaticProperty(std::move(name), variable, variable);
  }

  // Class.name (read-only) holding a copy of value, taken now: for values fixed for the whole run.
  template <typename V>
  ClassBuilder& Constant(std::string name, V value) {
    auto getter = [value = std::move(value)] { return value; };
    MemberInfo& member = Add(MemberKind::Constant, std::move(name), std::make_shared<decltype(getter)>(getter));
    member.get = &detail::StaticGetterThunk<decltype(getter)>;
    member.result = StaticPropertyType<decltype(getter)>();
    return *this;
  }

  // A one-line description of the member declared just before, for the printed surface.
  ClassBuilder& Doc(std::string text) {
    if (info_.members.empty()) throw std::logic_error(info_.fullName + ": Doc comes after the member it describes");
    info_.members.back()->doc = std::move(text);
    return *this;
  }

  // obj.name:Add(fn) / obj.name:Remove(fn) over an engine::Event member (see host_event.h).
  template <typename C, typename... A>
    requires std::is_base_of_v<C, T>
  ClassBuilder& Event(std::string name, engine::Event<A...> C::*event) {
    engine::Event<A...> T::*pointer = event;
    MemberInfo& member = Add(MemberKind::Event, std::move(name), std::make_shared<decltype(pointer)>(pointer));
    member.get = &detail::PushEventThunk;
    member.listen = &detail::ListenThunk<T, A...>;
    member.parameters = {&detail::NameOfType<A>...};
    return *this;
  }

 private:
  MemberInfo& Add(MemberKind kind, std::string name, std::shared_ptr<void> target) {
    for (const auto& other : info_.members) {
      if (other->name == name && IsStaticKind(other->kind) == IsStaticKind(kind)) {
        throw std::logic_error(info_.fullName + " already has a member named " + name);
      }
    }
    auto member = std::make_unique<MemberInfo>();
    member->kind = kind;
    member->fullName = info_.fullName + "." + name;
    member->name = std::move(name);
    member->owner = &info_;
    member->target = std::move(target);
    info_.members.push_back(std::move(member));
    return *info_.members.back();
  }

  template <typename F>
  static void Document(MemberInfo& member, bool dropSelf) {
    using C = detail::Callable<F>;
    if constexpr (!C::kMember && C::Args::size > 0) {
      if (dropSelf) {
        member.parameters = detail::ParameterNames(typename detail::Head<typename C::Args>::rest{});
        member.result = detail::ResultName<typename C::Result>();
        return;
      }
    }
    member.parameters = detail::ParameterNames(typename C::Args{});
    member.result = detail::ResultName<typename C::Result>();
  }

  template <typename G>
  static TypeNameFn PropertyType() {
    if constexpr (std::is_member_object_pointer_v<G>) {
      return &detail::NameOfType<decltype(std::declval<T&>().*std::declval<G>())>;
    } else {
      return detail::ResultName<typename detail::Callable<G>::Result>();
    }
  }
  template <typename G>
  static TypeNameFn StaticPropertyType() {
    if constexpr (detail::kVariable<G>) return &detail::NameOfType<decltype(*std::declval<G>())>;
    else return detail::ResultName<typename detail::Callable<G>::Result>();
  }

  Registry& registry_;
  ClassInfo& info_;
};

template <typename T>
ClassBuilder<T> Registry::Class(const std::string& fullName) {
  return ClassBuilder<T>(*this, DeclareClass(fullName, typeid(T), ClassKey<T>(), std::is_base_of_v<Object, T>));
}

}  // namespace engine::lua
