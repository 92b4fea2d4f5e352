// What the registry knows of one host class and its members: enough to bind, check and document it.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/lua/lua_api.h"

namespace engine::lua {

class Registry;
struct ClassInfo;

// The key that stands for C++ type T in every environment (its metatable's registry key).
template <typename T>
const void* ClassKey() {
  static const char key = 0;
  return &key;
}

enum class MemberKind {
  Static,          // Class.Name(args): operation on the class
  Method,          // obj:Name(args): operation on an instance
  Getter,          // obj.Name: read-only property
  Property,        // obj.Name / obj.Name = v
  Event,           // obj.Name:Add(fn) / obj.Name:Remove(fn)
  StaticGetter,    // Class.Name: read-only class property
  StaticProperty,  // Class.Name / Class.Name = v
  Constant,        // Class.Name: a value fixed for the whole run (bound like a StaticGetter)
};

// Members reached on the class table rather than on an instance.
inline bool IsStaticKind(MemberKind kind) {
  return kind == MemberKind::Static || kind == MemberKind::StaticGetter || kind == MemberKind::StaticProperty ||
         kind == MemberKind::Constant;
}

using TypeNameFn = std::string (*)(const Registry&);

struct MemberInfo {
  MemberKind kind;
  std::string name;
  std::string fullName;  // "Common.Utils.ResManager.ALoadAsync"
  const ClassInfo* owner = nullptr;

  // Static, Method: the trampoline, pushed as a C closure whose upvalue 1 is this MemberInfo.
  lua_CFunction function = nullptr;
  // Properties and events: read with the object (or class table) at 1 and the key at 2; write with
  // the value at 3. get pushes one value and returns 1; set returns 0. Both raise Lua errors.
  int (*get)(lua_State* L, const MemberInfo& member) = nullptr;
  int (*set)(lua_State* L, const MemberInfo& member) = nullptr;
  // Events: the event object at 1, the script function at 2; add is true for Add, false for Remove.
  int (*listen)(lua_State* L, const MemberInfo& member, bool add) = nullptr;

  std::shared_ptr<void> target;     // the callable, member pointer or variable behind the member
  std::shared_ptr<void> setTarget;  // Property / StaticProperty: the setter, when separate

  // Documentation: parameter types, the result type (nullptr: nothing), the value type of a property.
  std::vector<TypeNameFn> parameters;
  TypeNameFn result = nullptr;
  std::string doc;  // one line for scripters, set with ClassBuilder::Doc (may be empty)
};

// A registered base class: the link lets an object of this class be used where the base is expected.
struct BaseLink {
  const ClassInfo* base;
  void* (*upcast)(void* derived);
};

struct ClassInfo {
  std::string fullName;  // "Common.Utils.ResManager"
  std::type_index type;
  const void* key;        // ClassKey<T>()
  bool isObject = false;  // derives from engine::Object: references follow the object's liveness
  std::vector<BaseLink> bases;
  std::vector<std::unique_ptr<MemberInfo>> members;  // in declaration order
};

}  // namespace engine::lua
