// ScriptLimits: how far one call into Lua may run before it ends with a script error — wall time
// and heap. Every LuaEnv takes the process-wide defaults when it is made (LuaEnv::Options).
//
// A call that passes a limit fails with a LuaError ("Lua call budget of 5 s exceeded",
// "Lua memory limit of 1024 MiB reached") raised where the script was. The script's own pcall
// cannot keep it going: once a limit trips, every further Lua instruction of that call raises the
// same error again, until the outermost host -> Lua call has returned (see limit_hook.cpp).
#pragma once

#include <cstddef>

namespace engine::lua {

struct ScriptLimits {
  // Seconds of wall time each outermost host -> Lua call may take; 0: no bound.
  double callBudgetSeconds = 5;
  // Bytes the environment's Lua heap may hold; 0: no bound.
  std::size_t memoryLimitBytes = std::size_t{1} << 30;

  bool any() const { return callBudgetSeconds > 0 || memoryLimitBytes > 0; }
};

// The limits environments made from now on take. Main thread only.
const ScriptLimits& DefaultScriptLimits();
void SetDefaultScriptLimits(const ScriptLimits& limits);

}  // namespace engine::lua
