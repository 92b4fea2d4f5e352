// The Lua limits options shared by gameclient run and gameclient script.
#pragma once

#include <CLI/CLI.hpp>

#include "engine/lua/script_limits.h"

namespace gameclient {

// --lua-call-budget SECONDS (wall time of each call into Lua, 0: none) and --lua-memory-limit MB
// (the Lua heap in MiB, 0: none), written into *limits, whose values are the defaults shown.
void AddScriptLimitOptions(CLI::App* command, engine::lua::ScriptLimits* limits);

}  // namespace gameclient
