// Script events as the script manager's Lua receives them: a dispatcher that appends every event to
// the Lua list `events` as "name,arg,arg" (each value as tostring gives it).
#pragma once

#include <string>

#include "engine/lua/env.h"
#include "script/script_manager.h"

namespace testsupport {

// Makes the script manager's Lua state if there is none yet, and installs the recording dispatcher.
inline void RecordScriptEvents() {
  auto* scripts = Common::Utils::ScriptManager::Instance();
  scripts->InitLuaEnv();
  scripts->LuaEnv()->DoString(R"(
    events = {}
    Common.Utils.ScriptManager.Instance:SetDispathcLuaEventFunc(function(...)
      local parts = {}
      for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
      events[#events + 1] = table.concat(parts, ',')
    end))");
}

// The events recorded so far, joined by "|".
inline std::string RecordedScriptEvents() {
  return Common::Utils::ScriptManager::Instance()->LuaEnv()->DoString("return table.concat(events, '|')").at(0).As<std::string>();
}

}  // namespace testsupport
