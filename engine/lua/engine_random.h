// math.random and math.randomseed on the current engine's random source (engine/core/random.h):
// Lua's own drew from C's rand(), which no seed of a run reached, so `gameclient run --seed N`
// repeats a script's draws as it repeats the engine's.
#pragma once

struct lua_State;

namespace engine::lua {

void InstallEngineRandom(lua_State* L);

}  // namespace engine::lua
