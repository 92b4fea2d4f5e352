// Events from the layers below the script manager (the device layer, the presentation helpers) to the
// scripts. The script layer sits above them, so it installs the sink that delivers them (the script
// manager does while it is there). With no sink installed an
// event is dropped, as one sent before the scripts set their dispatcher is.
#pragma once

#include <functional>

#include "engine/lua/value.h"

namespace Common::Utils {

using ScriptEventSink = std::function<void(const engine::lua::LuaValues& args)>;

// Replaces the sink; an empty one clears it.
void SetScriptEventSink(ScriptEventSink sink);
// Sends one event (its name first, then its values) through the sink.
void SendScriptEvent(const engine::lua::LuaValues& args);

}  // namespace Common::Utils
