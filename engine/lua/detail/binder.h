// Building an environment's script side: the bridge's own tables, records and registered classes.
#pragma once

#include "engine/lua/lua_api.h"

namespace engine::lua {
class Registry;
}

namespace engine::lua::detail {

// Object cache, event type, the `engine` table (engine.isnull) and the engine's math records.
void InstallRuntime(lua_State* L);
// Every record and class of the registry. Throws std::logic_error when a class path runs through a
// global that is not a table, LuaError when a record's script fails.
void BindRegistry(lua_State* L, const Registry& registry);

}  // namespace engine::lua::detail
