// Sends a Lua state's print to the engine log, so a game's prints land where every other line goes.
#pragma once

namespace engine::lua {

class LuaEnv;

// Replaces the global print: its arguments, each converted as tostring does and separated by tabs,
// become one plain log line.
void RoutePrintToLog(LuaEnv& env);

}  // namespace engine::lua
