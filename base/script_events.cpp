// The lower layers' one channel to the scripts.
#include "base/script_events.h"

#include <utility>

namespace Common::Utils {

namespace {
ScriptEventSink& Sink() {
  static ScriptEventSink sink;
  return sink;
}
}  // namespace

void SetScriptEventSink(ScriptEventSink sink) { Sink() = std::move(sink); }

void SendScriptEvent(const engine::lua::LuaValues& args) {
  // A copy, so a sink replaced while it runs finishes as it started.
  if (ScriptEventSink sink = Sink()) sink(args);
}

}  // namespace Common::Utils
