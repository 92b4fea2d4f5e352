// Owners from scripts: how a script value becomes the Owner the resource manager files content under.
//
//   nil (or no value)   no owner
//   string              a text owner: equal texts are the same owner (a number is not taken)
//   table               the table itself, by identity (OwnerOfTable); the filing keeps it alive
//   engine object       that object by id (a destroyed one reads as no owner, as the bridge passes
//                       destroyed objects as nullptr)
//   other host object   that object by address; a shared object (shared_object.h) is kept alive
//                       while anything is filed under it
// Anything else raises "owner (table, host object, string or nil) expected, got <type>".
#pragma once

#include <string>

#include "engine/lua/detail/box.h"
#include "engine/lua/shared_object.h"
#include "engine/lua/stack.h"
#include "engine/lua/table.h"
#include "resources/owner.h"
#include "resources/owner_script.h"

namespace engine::lua {

template <>
struct Stack<Common::Utils::Owner> {
  static Common::Utils::Owner Get(lua_State* L, int idx) {
    using Common::Utils::Owner;
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return Owner{};
      case LUA_TSTRING:
        return Owner(Stack<std::string>::Get(L, idx));
      case LUA_TTABLE:
        return Common::Utils::OwnerOfTable(LuaTableRef::FromStack(L, idx));
      default:
        break;
    }
    if (const detail::HostBox* box = detail::ToBox(L, idx)) {
      if (!detail::IsLive(*box)) return Owner{};
      if (box->id != 0) return Owner(Object::FindById(box->id));
      if (std::shared_ptr<void> keep = detail::AnchoredAt(L, idx)) {
        return Owner::Shared(std::shared_ptr<const void>(keep, box->ptr));
      }
      return Owner::Host(box->ptr);
    }
    detail::ThrowMismatch(L, idx, "owner (table, host object, string or nil)");
  }
  static std::string Name(const Registry&) { return "owner"; }
  // Declared only, so the script surface documents the parameter as "owner"; owners are never
  // pushed to scripts (a use fails to link).
  static void Push(lua_State* L, const Common::Utils::Owner& owner);
};

}  // namespace engine::lua
