// "sproto.core": registered so scripts can require it, but only a placeholder (see modules.h).
#pragma once

#include "engine/lua/lua_api.h"

namespace engine::lua {

// luaopen function of the module.
int OpenSprotoCore(lua_State* L);

}  // namespace engine::lua
