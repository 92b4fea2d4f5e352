// The log line of a script callback's error.
#include "engine/lua/script_callback.h"

#include "engine/core/log.h"

namespace engine::lua {

void LogCallbackError(std::string_view where, const LuaError& error) {
  engine::Log::Write(engine::LogKind::Exception, std::string(where) + " callback: " + error.message(),
                     error.traceback());
}

}  // namespace engine::lua
