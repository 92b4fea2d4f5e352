// ExceptionManager: passes error, assert and exception lines of the engine log to one script callback.
#pragma once

#include <functional>
#include <string>

#include "base/u_global_singleton.h"
#include "engine/core/log.h"

namespace Common::Utils {

// Made on the first read of Instance(); nothing in the host creates it. While the component is
// enabled, HandleLog receives the engine log's message event.
class ExceptionManager : public Common::Template::UGlobalSingleton<ExceptionManager> {
  ENGINE_COMPONENT("Common.Utils.ExceptionManager")

 public:
  using ExceptionCallback = std::function<void(const std::string& message, const std::string& stackTrace)>;

  // The script's receiver of (message, stack trace), or none.
  static ExceptionCallback m_exceptionToLua;

  // Replaces the callback; an empty one stops the forwarding. It is forgotten when any engine ends.
  static void SetExceptionCallback(ExceptionCallback ac);

  // Error, assert and exception lines go to the callback, if one is set; plain and warning lines
  // are ignored. Lines logged while the callback runs (its own errors included) are not forwarded
  // again, so a callback that logs an error cannot recurse. A callback that throws is logged as an
  // error line and forwarding goes on.
  static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogKind type);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Unregister();

  // The message-event subscription; process-wide, so an engine torn down without disabling its
  // components leaves no second subscription behind.
  static int handler_;
  static bool forwarding_;
};

}  // namespace Common::Utils
