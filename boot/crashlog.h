// Crashlog: start-up of the crash-report service and the game's handled-exception reports.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Game::SDK {

// A component class whose operations are all static; nothing needs an instance of it.
class Crashlog : public engine::Component {
  ENGINE_COMPONENT("Game.SDK.Crashlog")

 public:
  // The service's application ids, from the build settings ("crashlog_app_id_ios",
  // "crashlog_app_id_android"): 10 lower-case hexadecimal characters each.
  static const std::string& CrashlogAppIDForiOS();
  static const std::string& CrashlogAppIDForAndroid();

  // Starts the crash-report service (engine/services/crash_report.h) with the Android id, switches
  // its debug mode on when VersionInfo::IsDebug() holds, and enables its handler of uncaught
  // exceptions. An id that is not 10 lower-case hex characters is logged as a warning; the service
  // still starts, so reports are still kept on the device.
  static void Init();
  // Reports a handled exception named "custom_" + id, with `time` as its message and `content` as
  // its stack text.
  static void ReportException(const std::string& id, const std::string& time, const std::string& content);
};

}  // namespace Game::SDK
