// Owners made from script tables: the same table is the same owner, and the owner keeps it alive.
#pragma once

#include <memory>

#include "engine/lua/table.h"
#include "resources/owner.h"

namespace Common::Utils {

// The owner of a script table (an empty reference gives the absent owner).
inline Owner OwnerOfTable(const engine::lua::LuaTableRef& table) {
  if (!table) return Owner{};
  return Owner::ScriptTable(table.identity(), std::make_shared<engine::lua::LuaTableRef>(table));
}

}  // namespace Common::Utils
