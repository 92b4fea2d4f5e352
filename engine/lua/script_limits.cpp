// The process-wide ScriptLimits new environments take.
#include "engine/lua/script_limits.h"

namespace engine::lua {

namespace {
ScriptLimits& Defaults() {
  static ScriptLimits limits;
  return limits;
}
}  // namespace

const ScriptLimits& DefaultScriptLimits() { return Defaults(); }
void SetDefaultScriptLimits(const ScriptLimits& limits) { Defaults() = limits; }

}  // namespace engine::lua
